#pragma once

#include <QPointer>
#include <QWidget>

// The keyboard handed back after a modal dialog of the program's (a picker,
// a question) has gone. Some window managers (xfwm4) give it to no window
// then, and Qt alone does not put it back on the control that had it, so
// typed keys would reach nothing until the user clicks. Made just before the
// dialog runs; giveBack() once it has closed.
class CKeyboardReturn
{
public:
    // lpOver: a widget of the window the dialog stands over (may be null);
    // the keyboard goes back to the control that has it now.
    explicit CKeyboardReturn(QWidget *lpOver);
    // The same, to lpFocus (a control of that window) instead.
    CKeyboardReturn(QWidget *lpOver, QWidget *lpFocus);

    // Raises and activates that window, if still shown, and gives the control
    // that had the keyboard before the dialog its focus again.
    void giveBack() const;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};
