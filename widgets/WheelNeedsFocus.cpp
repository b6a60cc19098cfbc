#include "WheelNeedsFocus.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

void WheelNeedsFocus::watch(QWidget *lpPanel)
{
    auto *lpFilter = new WheelNeedsFocus(lpPanel);
    QList<QWidget *> stControls;
    for (QComboBox *lpCombo : lpPanel->findChildren<QComboBox *>())
        stControls.append(lpCombo);
    for (QAbstractSpinBox *lpSpin : lpPanel->findChildren<QAbstractSpinBox *>())
        stControls.append(lpSpin);
    for (QWidget *lpControl : stControls) {
        // A wheel turn must not hand out focus either, or the next one would count.
        if (lpControl->focusPolicy() == Qt::WheelFocus)
            lpControl->setFocusPolicy(Qt::StrongFocus);
        lpControl->installEventFilter(lpFilter);
    }
}

bool WheelNeedsFocus::eventFilter(QObject *lpWatched, QEvent *lpEvent)
{
    if (lpEvent->type() != QEvent::Wheel)
        return false;
    auto *lpControl = qobject_cast<QWidget *>(lpWatched);
    if (!lpControl || lpControl->hasFocus())
        return false;
    // Ignored and filtered: the application hands it on to the parents, up to the panel.
    lpEvent->ignore();
    return true;
}
