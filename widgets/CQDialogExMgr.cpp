/*
 * Keeps the list of shown dialogs, latest at position 0, and a list of widgets to disable while
 * dialogs are up. Show and hide reports change the list first, then send the signal, then switch
 * the widgets. Closing goes through done(), whose hide comes back as onDialogHidden and shortens
 * the list, so loops here must expect it to change under them. Public methods prune destroyed
 * entries before using either list.
 */
#include "CQDialogExMgr.h"

#include "CQDialogEx.h"

#include <QWidget>

#include <algorithm>

CQDialogExMgr::CQDialogExMgr(QObject *parent)
    : QObject(parent)
{
}

CQDialogExMgr::~CQDialogExMgr() = default;

void CQDialogExMgr::onDialogShown(CQDialogEx *lpDialog)
{
    prune();
    // A dialog already listed keeps its place and its single connection, but the signal and the
    // disabling still follow.
    if (lpDialog && indexOfDialog(lpDialog) < 0) {
        m_stDialogs.prepend({lpDialog, lpDialog});
        connect(lpDialog, &QObject::destroyed, this, [this](QObject *lpGone) { onDialogDestroyed(lpGone); });
    }
    emit sigDlgPush();
    setWidgetsEnabled(false);
}

void CQDialogExMgr::onDialogHidden(CQDialogEx *lpDialog, bool blEnable)
{
    prune();
    unlist(lpDialog);
    emit sigDlgPop();
    setWidgetsEnabled(blEnable);
}

void CQDialogExMgr::popDialog(bool blEnable)
{
    prune();
    // The dialog is only taken off the list: it is not closed and no signal is sent.
    if (!m_stDialogs.isEmpty())
        unlist(m_stDialogs.first().dialog);
    setWidgetsEnabled(blEnable);
}

void CQDialogExMgr::closeAll(int nCode)
{
    prune();
    while (!m_stDialogs.isEmpty()) {
        CQDialogEx *lpFront = m_stDialogs.first().dialog;
        lpFront->done(nCode);
        prune();
        // A listed dialog that was never really shown is not hidden by done();
        // drop it so the loop always ends.
        if (!m_stDialogs.isEmpty() && m_stDialogs.first().dialog == lpFront)
            unlist(lpFront);
    }
}

bool CQDialogExMgr::closeDialogsFrom(CQDialogEx *lpDialog, bool blInclusive, int nCode)
{
    prune();
    const int nPos = indexOfDialog(lpDialog);
    if (nPos < 0)
        return false;
    if (nPos == 0) {
        if (blInclusive)
            lpDialog->done(nCode);
        return true;
    }
    // Non-inclusive: only the dialogs shown after the given one.
    const int nStart = blInclusive ? nPos : nPos - 1;
    // Copied first, since each done() can shorten the list and shift positions. The earliest shown
    // goes first: with C, B, A listed and A given, the start is 2 when inclusive, closing A, B, C,
    // and 1 otherwise, closing B, C.
    QList<Listed> stToClose;
    for (int i = nStart; i >= 0; --i)
        stToClose.append(m_stDialogs.at(i));
    for (const Listed &stEntry : qAsConst(stToClose)) {
        // Closing one dialog may have destroyed another in the copy.
        if (stEntry.alive())
            stEntry.dialog->done(nCode);
    }
    return true;
}

int CQDialogExMgr::count() const
{
    prune();
    return m_stDialogs.size();
}

CQDialogEx *CQDialogExMgr::topDialog() const
{
    prune();
    return m_stDialogs.isEmpty() ? nullptr : m_stDialogs.first().dialog;
}

bool CQDialogExMgr::addDisabledWidget(QWidget *lpWidget)
{
    prune();
    if (!lpWidget)
        return false;
    for (const QPointer<QWidget> &lpEntry : qAsConst(m_stWidgets)) {
        if (lpEntry == lpWidget)
            return false;
    }
    m_stWidgets.prepend(lpWidget);
    return true;
}

bool CQDialogExMgr::removeDisabledWidget(QWidget *lpWidget)
{
    prune();
    for (int i = 0; i < m_stWidgets.size(); ++i) {
        if (m_stWidgets.at(i) == lpWidget) {
            // A widget taken off the list keeps its present enabled state.
            m_stWidgets.removeAt(i);
            return true;
        }
    }
    return false;
}

void CQDialogExMgr::setWidgetsEnabled(bool blEnable)
{
    prune();
    // setEnabled can run code that adds or removes widgets, so the loop walks a copy.
    const QList<QPointer<QWidget>> stSnapshot = m_stWidgets;
    for (const QPointer<QWidget> &lpWidget : stSnapshot) {
        if (lpWidget)
            lpWidget->setEnabled(blEnable);
    }
}

void CQDialogExMgr::prune() const
{
    m_stDialogs.erase(std::remove_if(m_stDialogs.begin(), m_stDialogs.end(),
                                     [](const Listed &stEntry) { return !stEntry.alive(); }),
                      m_stDialogs.end());
    m_stWidgets.removeAll(QPointer<QWidget>());
}

int CQDialogExMgr::indexOfDialog(const CQDialogEx *lpDialog) const
{
    for (int i = 0; i < m_stDialogs.size(); ++i) {
        if (m_stDialogs.at(i).dialog == lpDialog)
            return i;
    }
    return -1;
}

void CQDialogExMgr::unlist(CQDialogEx *lpDialog)
{
    const int nPos = indexOfDialog(lpDialog);
    if (nPos < 0)
        return;
    m_stDialogs.removeAt(nPos);
    // Drops the destroyed connection, so a later show does not leave two.
    disconnect(lpDialog, nullptr, this, nullptr);
}

void CQDialogExMgr::onDialogDestroyed(QObject *lpGone)
{
    // The dialog is going without its hide reaching us (its guard may still be
    // set while the widget part is torn down): drop it and let the shade follow.
    for (int i = m_stDialogs.size() - 1; i >= 0; --i) {
        if (m_stDialogs.at(i).guard.data() == lpGone)
            m_stDialogs.removeAt(i);
    }
    // Catches entries whose guard had already cleared and so did not match above.
    prune();
    emit sigDlgPop();
}
