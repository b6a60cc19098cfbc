#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

// Geometry of the frameless window's resize border, free of any widget.
namespace FrameGeometry {

// The edges a border press grabbed.
struct Edges {
    bool top = false;
    bool left = false;
    bool right = false;
    bool bottom = false;
    bool any() const { return top || left || right || bottom; }
    bool operator==(const Edges &o) const
    {
        return top == o.top && left == o.left && right == o.right && bottom == o.bottom;
    }
};

// Inclusive border tests of a global point against the window geometry g and
// the border width b: both ends of the band count.
bool onLeftBorder(const QRect &g, const QPoint &p, int b);
bool onRightBorder(const QRect &g, const QPoint &p, int b);
bool onTopBorder(const QRect &g, const QPoint &p, int b);
bool onBottomBorder(const QRect &g, const QPoint &p, int b);

// The edges under p, corners first (top-left, top-right, bottom-left,
// bottom-right, then top, left, right, bottom); none away from the border.
Edges edgesAt(const QRect &g, const QPoint &p, int b);
// The resize cursor of those edges, the arrow for none.
Qt::CursorShape cursorFor(const Edges &stEdges);

// What clampGeometry changed: the last limit applied wins.
enum EmClamp { ClampMinWidth = 1, ClampMinHeight = 2, ClampMaxWidth = 3, ClampMaxHeight = 4, ClampNone = 5 };
// Limits r to the sizes, keeping its top-left corner.
int clampGeometry(QRect &r, const QSize &stMin, const QSize &stMax);

// One mouse move of a border drag.
struct Drag {
    QRect geometry;     // the window now
    QPoint local;       // the event's position in the window
    QPoint global;      // the event's global position
    QRect pressGeometry; // the window when the press began
    int border = 10;
    QSize minimum;
    QSize maximum;
};

// The geometry the window gets for a drag of the grabbed edges, or none when
// the move leaves it as it is. The right and bottom edges are not limited
// here: the widget's own size limits apply.
std::optional<QRect> resizedGeometry(const Edges &stEdges, const Drag &d);

} // namespace FrameGeometry
