#include "CInputHold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

bool isUserInput(QEvent::Type emType)
{
    switch (emType) {
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::ShortcutOverride:
    case QEvent::ContextMenu: case QEvent::DragEnter: case QEvent::DragMove: case QEvent::Drop:
    case QEvent::TouchBegin: case QEvent::TouchUpdate: case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

CInputHold::CInputHold(QWidget *lpWindow)
    : QObject(lpWindow)
    , m_window(lpWindow)
{
}

CInputHold::~CInputHold()
{
    release();
}

void CInputHold::hold()
{
    if (m_held)
        return;
    m_held = true;
    qApp->installEventFilter(this);
}

void CInputHold::release()
{
    if (!m_held)
        return;
    m_held = false;
    qApp->removeEventFilter(this);
}

bool CInputHold::eventFilter(QObject *lpWatched, QEvent *lpEvent)
{
    if (!m_window || !isUserInput(lpEvent->type()))
        return false;
    // The window's own native window and every widget in it; other windows
    // (a dialog the wait ends with) keep their input.
    const auto *lpWidget = qobject_cast<const QWidget *>(lpWatched);
    const bool blOurs = lpWidget ? lpWidget->window() == m_window
                                 : lpWatched == m_window->windowHandle();
    if (!blOurs)
        return false;
    // An accepted override keeps the key from the window's shortcuts too.
    if (lpEvent->type() == QEvent::ShortcutOverride)
        lpEvent->accept();
    return true;
}
