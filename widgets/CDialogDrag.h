#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QMouseEvent;
class QWidget;

// Moves a frameless dialog by a left-button drag on part of its surface. An
// event filter on the dialog: it sees the presses, moves and releases that
// reach the dialog itself (those its children leave alone) and lets them go on.
class CDialogDrag : public QObject
{
public:
    // Whether a press (dialog coordinates and screen coordinates) lies in the part that drags.
    using AreaTest = std::function<bool(const QPoint &stPos, const QPoint &stGlobal)>;

    // Installs itself on lpDialog, which owns it.
    CDialogDrag(QWidget *lpDialog, AreaTest fnInArea);
    // Drags by what lpArea (a title bar inside lpDialog) covers.
    static CDialogDrag *byArea(QWidget *lpDialog, const QWidget *lpArea);

    void release() { m_blDragging = false; }

    // Whether stGlobal lies in the area that lpArea covers on the screen.
    static bool coversGlobal(const QWidget *lpArea, const QPoint &stGlobal);

protected:
    bool eventFilter(QObject *lpWatched, QEvent *event) override;

private:
    void press(const QMouseEvent *event);
    void move(const QMouseEvent *event) const;

    QWidget *m_lpDialog;
    AreaTest m_fnInArea;
    bool m_blDragging = false;
    QPoint m_stPressGlobal;
    QPoint m_stWindowPos;
};
