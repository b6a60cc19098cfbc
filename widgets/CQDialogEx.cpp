/*
 * Ties a dialog's time on screen to shared services: show and hide events go to the dialog
 * manager, exec gives the keyboard back afterwards, and style sheets come from the theme manager.
 * Either manager may be absent, and then its step is skipped.
 */
#include "CQDialogEx.h"

#include "CQDialogExMgr.h"
#include "CQThemeMgr.h"
#include "KeyboardReturn.h"

CQDialogEx::CQDialogEx(QWidget *parent, Qt::WindowFlags f)
    : QDialog(parent, f)
{
}

CQDialogEx::~CQDialogEx() = default;

int CQDialogEx::exec()
{
    // The keyboard goes back to the control that had it, as after a picker.
    const CKeyboardReturn stKeyboard(parentWidget());
    const int nResult = QDialog::exec();
    stKeyboard.giveBack();
    return nResult;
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
    // True asks the manager to enable its registered widgets again.
    if (CQDialogExMgr *lpMgr = CQDialogExMgr::instance())
        lpMgr->onDialogHidden(this, true);
    QWidget::hideEvent(event);
}
