#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps the user's input away from a window while it waits for work off its
// thread (the look at the disks before a run): its event loop keeps turning,
// so it paints, its timers fire and the clipboard answers, but clicks, keys,
// the wheel, drops and context menus do nothing until release().
class CInputHold : public QObject
{
    Q_OBJECT

public:
    explicit CInputHold(QWidget *lpWindow);
    ~CInputHold() override;

    void hold();
    // Nothing when not held.
    void release();
    bool isHeld() const { return m_held; }

protected:
    bool eventFilter(QObject *lpWatched, QEvent *lpEvent) override;

private:
    QPointer<QWidget> m_window;
    bool m_held = false;
};
