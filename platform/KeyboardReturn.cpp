/*
 * Holds the window and its control through guarded pointers, which turn null if either is
 * destroyed while the dialog runs.
 */
#include "KeyboardReturn.h"

#include <QApplication>

CKeyboardReturn::CKeyboardReturn(QWidget *lpOver)
    : CKeyboardReturn(lpOver, QApplication::focusWidget())
{
}

CKeyboardReturn::CKeyboardReturn(QWidget *lpOver, QWidget *lpFocus)
    : m_window(lpOver ? lpOver->window() : nullptr)
    , m_focus(lpFocus)
{
}

void CKeyboardReturn::giveBack() const
{
    if (!m_window || !m_window->isVisible())
        return;
    m_window->raise();
    m_window->activateWindow();
    // A control since moved to another window gets no focus.
    if (m_focus && m_focus->window() == m_window)
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
}
