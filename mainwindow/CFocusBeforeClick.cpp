#include "CFocusBeforeClick.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

CFocusBeforeClick::CFocusBeforeClick(QWidget *lpWindow)
    : QObject(lpWindow)
    , m_window(lpWindow)
{
    // The press reaches the native window before Qt moves the focus for it;
    // that window is made when the window first shows.
    lpWindow->installEventFilter(this);
}

QWidget *CFocusBeforeClick::keyboardControl() const
{
    QWidget *lpNow = m_window ? m_window->focusWidget() : nullptr;
    if (lpNow && !(lpNow->focusPolicy() & Qt::TabFocus) && m_beforeClick)
        return m_beforeClick;
    return lpNow;
}

bool CFocusBeforeClick::eventFilter(QObject *lpWatched, QEvent *lpEvent)
{
    if (!m_window)
        return false;
    if (lpWatched == m_window && (lpEvent->type() == QEvent::Show || lpEvent->type() == QEvent::WinIdChange)) {
        if (QWindow *lpHandle = m_window->windowHandle())
            lpHandle->installEventFilter(this);
    } else if (lpEvent->type() == QEvent::MouseButtonPress && lpWatched == m_window->windowHandle()) {
        m_beforeClick = m_window->focusWidget();
    }
    return false;
}
