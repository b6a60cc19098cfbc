#include "WindowDrag.h"

#include "XInput.h"

#include <QRect>
#include <QTest>
#include <QWidget>

bool dragWindowCornerTo(QWidget *lpWindow, const QPoint &stTarget)
{
    const QRect stFrom = lpWindow->geometry();
    const QPoint stGrab = stFrom.bottomRight() - QPoint(3, 3);
    if (!XInput::moveTo(stGrab) || !XInput::press(stGrab))
        return false;
    constexpr int kSteps = 4;
    bool blFollowed = true;
    for (int i = 1; i <= kSteps && blFollowed; ++i) {
        const QPoint stAt = stGrab + (stTarget - stGrab) * i / kSteps;
        XInput::moveTo(stAt);
        // The window's size follows the pointer, within the window's size limits.
        const QSize stWanted = QSize(stAt.x() - stFrom.x(), stAt.y() - stFrom.y()).expandedTo(lpWindow->minimumSize());
        blFollowed = QTest::qWaitFor([&] {
            const QSize stSize = lpWindow->size();
            return qAbs(stSize.width() - stWanted.width()) <= 2 && qAbs(stSize.height() - stWanted.height()) <= 2;
        });
    }
    XInput::release();
    return XInput::waitUntilPointerFree() && blFollowed;
}
