#include "WindowDrag.h"

#include "XInput.h"

#include <QRect>
#include <QTest>
#include <QWidget>

namespace {

// One drag from the corner as the window is now; true once the window has
// followed each step.
bool dragOnce(QWidget *lpWindow, const QPoint &stTarget)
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

} // namespace

bool dragWindowCornerTo(QWidget *lpWindow, const QPoint &stTarget)
{
    // On a busy machine a press can reach the window before it has taken in its
    // last resize, and so miss the corner; a user whose window did not follow
    // lets go and takes the corner again, from where the window now is.
    constexpr int kTries = 3;
    for (int i = 0; i < kTries; ++i) {
        if (dragOnce(lpWindow, stTarget))
            return true;
    }
    return false;
}
