/*
 * Picks the side of a button its tip bubble goes on and shifts the bubble sideways to fit the
 * screen.
 */
#include "HelpTipPlacement.h"

#include <QtGlobal>

namespace HelpTipPlacement {

Placement place(const QRect &stButton, const QSize &stTip, const QRect &stAvailable)
{
    const int nAbove = stButton.top() - kGap - stTip.height();
    // QRect::bottom() is the last row inside the button, hence the + 1.
    const int nBelow = stButton.bottom() + 1 + kGap;
    const int nRoomAbove = stButton.top() - kGap - stAvailable.top();
    const int nRoomBelow = stAvailable.bottom() + 1 - nBelow;
    Placement stPlace;
    // Below needs strictly more room, so a tie stays above.
    stPlace.below = nRoomAbove < stTip.height() && nRoomBelow > nRoomAbove;
    // A tip wider than the screen keeps its left edge on it.
    const int nCentred = stButton.left() + stButton.width() / 2 - stTip.width() / 2;
    const int nX = qMax(stAvailable.left(), qMin(nCentred, stAvailable.right() + 1 - stTip.width()));
    stPlace.pos = QPoint(nX, stPlace.below ? nBelow : nAbove);
    return stPlace;
}

} // namespace HelpTipPlacement
