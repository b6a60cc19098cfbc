#pragma once

#include <QObject>

class QWidget;

// Combo boxes and spin boxes inside a scrolled panel take the wheel only when
// they have focus; otherwise the wheel scrolls the panel, so a value never
// changes because the pointer happened to pass over it.
class WheelNeedsFocus : public QObject
{
    Q_OBJECT

public:
    // Watches every combo box and spin box under lpPanel (the filter is a child of lpPanel).
    static void watch(QWidget *lpPanel);

protected:
    bool eventFilter(QObject *lpWatched, QEvent *lpEvent) override;

private:
    using QObject::QObject;
};
