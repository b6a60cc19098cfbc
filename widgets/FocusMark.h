#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QKeyEvent;
class QWidget;

// A ring on the edge of the control that took focus from the keyboard (Tab,
// Shift+Tab, a shortcut). The application's sheet hides Qt's own focus
// rectangles, and a click shows by itself where it went, so the ring is drawn
// only for keyboard focus and goes when the focus moves on. A control that had
// the ring when its window gave way to another (a dialog) has it again when
// the window comes back. Return or Enter presses the push or tool button the
// ring is on, in the main window and in dialogs alike.
class FocusMark : public QObject
{
    Q_OBJECT

public:
    // Marks keyboard focus in every window while lpOwner lives.
    static void watch(QObject *lpOwner);
    // The application's sheet: no focus rectangle of the style's own, the ring stands for it.
    static QString applicationSheet();

protected:
    bool eventFilter(QObject *lpWatched, QEvent *lpEvent) override;

private:
    using QObject::QObject;
    void focusIn(QWidget *lpControl, Qt::FocusReason emReason);
    bool pressMarked(QObject *lpWatched, const QKeyEvent *lpKey) const;
    void follow(QWidget *lpControl);
    void place();
    // Whether lpWidget moving or resizing moves the ring: the control, or a widget between it and the ring's host.
    bool carriesRing(const QWidget *lpWidget) const;
    void release();

    // The ring is a child of the control's parent (or of an ancestor with room
    // round a check box), so it scrolls and clips with it.
    QPointer<QWidget> m_lpRing;
    QPointer<QWidget> m_lpControl;
};
