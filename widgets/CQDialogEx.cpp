#include "CQDialogEx.h"

#include "CQDialogExMgr.h"
#include "CQThemeMgr.h"

#include <QApplication>

CQDialogEx::CQDialogEx(QWidget *parent, Qt::WindowFlags f)
    : QDialog(parent, f)
{
}

CQDialogEx::~CQDialogEx() = default;

int CQDialogEx::exec()
{
    return QDialog::exec();
}

void CQDialogEx::done(int nResult)
{
    const bool blHadKeyboard = isActiveWindow();
    QDialog::done(nResult);
    // The window it was opened over takes the keyboard back, as a window
    // manager gives it: its focus widget has the focus again, and its ring.
    QWidget *lpOwner = parentWidget() ? parentWidget()->window() : nullptr;
    if (blHadKeyboard && lpOwner && lpOwner->isVisible() && !QApplication::activeWindow())
        lpOwner->activateWindow();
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
