#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a help tip's bubble goes beside its button, free of any widget.
namespace HelpTipPlacement {

struct Placement {
    QPoint pos;         // the tip's global top-left corner
    bool below = false; // under the button, its arrow pointing up
    bool operator==(const Placement &o) const { return pos == o.pos && below == o.below; }
};

// Gap between the bubble's arrow and the button.
constexpr int kGap = 2;

// Centred above stButton (global) when the tip fits there inside stAvailable,
// the screen's available area; else below it, or, where neither side has
// room, on the side with more. Never over the button: a tip that covered it
// would take the pointer and hide itself. Moved sideways to stay on the screen.
Placement place(const QRect &stButton, const QSize &stTip, const QRect &stAvailable);

} // namespace HelpTipPlacement
