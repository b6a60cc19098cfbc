#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The control the keyboard should go back to after a question asked from a
// click. A press on a button that takes no focus on click hands the focus to
// the nearest container that does (the window's bars take it, so that a click
// beside a field ends its edit); the user was still typing in the field
// before, and that is where the keys belong once the question has gone.
class CFocusBeforeClick : public QObject
{
    Q_OBJECT

public:
    // Watches the mouse presses on lpWindow's own native window.
    explicit CFocusBeforeClick(QWidget *lpWindow);

    // The window's focus control, or where a click has just moved it to a
    // container, the control that had it before that click.
    QWidget *keyboardControl() const;

protected:
    bool eventFilter(QObject *lpWatched, QEvent *lpEvent) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_beforeClick;
};
