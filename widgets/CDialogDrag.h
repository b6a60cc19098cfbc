#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;

// Moving a frameless dialog by a left-button drag on part of its surface.
class CDialogDrag
{
public:
    // Starts a drag when the left button is among the pressed ones and the press
    // lies in the part of the dialog that drags (blInArea).
    void press(const QMouseEvent *event, const QWidget *lpWindow, bool blInArea);
    // Moves the window by the mouse's travel since the press while a drag is on
    // and the left button is held.
    void move(const QMouseEvent *event, QWidget *lpWindow) const;
    void release() { m_blDragging = false; }
    bool dragging() const { return m_blDragging; }

    // Whether stGlobal lies in the area that lpArea covers on the screen.
    static bool coversGlobal(const QWidget *lpArea, const QPoint &stGlobal);

private:
    bool m_blDragging = false;
    QPoint m_stPressGlobal;
    QPoint m_stWindowPos;
};
