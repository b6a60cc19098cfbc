#include "CQDialogEx.h"

#include "CQDialogExMgr.h"
#include "CQThemeMgr.h"

CQDialogEx::CQDialogEx(QWidget *parent, Qt::WindowFlags f)
    : QDialog(parent, f)
{
}

CQDialogEx::~CQDialogEx() = default;

int CQDialogEx::exec()
{
    return QDialog::exec();
}

void CQDialogEx::applyThemeStyleSheet()
{
    if (CQThemeMgr *lpTheme = CQThemeMgr::instance())
        lpTheme->applyStyleSheet(this);
}

bool CQDialogEx::applyThemeStyleSheetFor(const QString &szTheme)
{
    CQThemeMgr *lpTheme = CQThemeMgr::instance();
    return lpTheme && lpTheme->applyStyleSheet(this, szTheme);
}

void CQDialogEx::showEvent(QShowEvent *event)
{
    if (CQDialogExMgr *lpMgr = CQDialogExMgr::instance())
        lpMgr->onDialogShown(this);
    QDialog::showEvent(event);
}

void CQDialogEx::hideEvent(QHideEvent *event)
{
    if (CQDialogExMgr *lpMgr = CQDialogExMgr::instance())
        lpMgr->onDialogHidden(this, true);
    QWidget::hideEvent(event);
}
