/*
 * Works out which window edges a point touches, which cursor suits them and what rectangle a drag
 * of them yields. edgesAt turns the four border tests into flags; cursorFor and resizedGeometry
 * read those flags, corners before single edges. For a drag that moves the left or top edge,
 * clampGeometry tells whether the plain result breaks a size limit, and resizedGeometry then
 * builds a replacement from the press geometry or leaves the window alone. Nothing is kept between
 * calls, so the caller supplies both the current and the press-time rectangle.
 */
#include "FrameGeometry.h"

namespace FrameGeometry {

bool onLeftBorder(const QRect &g, const QPoint &p, int b)
{
    // Only x is compared, so a point above or below the window also counts. With x 0 and b 10, 0
    // to 10 match.
    return p.x() >= g.x() && p.x() <= g.x() + b;
}

bool onRightBorder(const QRect &g, const QPoint &p, int b)
{
    // QRect::right() is x + width - 1; this band ends one further, so x 0, width 100 and b 10 give
    // 90 to 100.
    return p.x() <= g.x() + g.width() && p.x() >= g.x() + g.width() - b;
}

bool onTopBorder(const QRect &g, const QPoint &p, int b)
{
    return p.y() >= g.y() && p.y() <= g.y() + b;
}

bool onBottomBorder(const QRect &g, const QPoint &p, int b)
{
    return p.y() <= g.y() + g.height() && p.y() >= g.y() + g.height() - b;
}

Edges edgesAt(const QRect &g, const QPoint &p, int b)
{
    const bool blLeft = onLeftBorder(g, p, b);
    const bool blRight = onRightBorder(g, p, b);
    const bool blTop = onTopBorder(g, p, b);
    const bool blBottom = onBottomBorder(g, p, b);
    Edges e;
    // In a window so small that opposite bands overlap, left wins over right and top over bottom.
    if (blLeft && blTop) {
        e.top = e.left = true;
    } else if (blRight && blTop) {
        e.right = e.top = true;
    } else if (blLeft && blBottom) {
        e.left = e.bottom = true;
    } else if (blRight && blBottom) {
        e.right = e.bottom = true;
    } else if (blTop) {
        e.top = true;
    } else if (blLeft) {
        e.left = true;
    } else if (blRight) {
        e.right = true;
    } else if (blBottom) {
        e.bottom = true;
    }
    return e;
}

Qt::CursorShape cursorFor(const Edges &e)
{
    if ((e.top && e.left) || (e.bottom && e.right))
        return Qt::SizeFDiagCursor;
    if ((e.top && e.right) || (e.bottom && e.left))
        return Qt::SizeBDiagCursor;
    if (e.top || e.bottom)
        return Qt::SizeVerCursor;
    if (e.left || e.right)
        return Qt::SizeHorCursor;
    return Qt::ArrowCursor;
}

// setWidth and setHeight move the right and bottom edges, so a caller dragging the left or top
// edge uses r only on ClampNone and otherwise goes by the return value. When both sides are too
// small the result is ClampMinHeight.
int clampGeometry(QRect &r, const QSize &stMin, const QSize &stMax)
{
    int nResult = ClampNone;
    if (r.width() < stMin.width()) {
        r.setWidth(stMin.width());
        nResult = ClampMinWidth;
    }
    if (r.height() < stMin.height()) {
        r.setHeight(stMin.height());
        nResult = ClampMinHeight;
    }
    if (r.width() > stMax.width()) {
        r.setWidth(stMax.width());
        nResult = ClampMaxWidth;
    }
    if (r.height() > stMax.height()) {
        r.setHeight(stMax.height());
        nResult = ClampMaxHeight;
    }
    return nResult;
}

namespace {
// The left edge dragged while the height sits at its minimum; the top flag
// says whether the top edge is grabbed too.
QRect leftAtMinHeight(const Drag &d, bool blTop)
{
    const QRect &g = d.geometry;
    const QRect &P = d.pressGeometry;
    int x = g.left() + d.local.x();
    const int nWidth = g.width() - d.local.x();
    // Taken from the press rectangle, which stays fixed while geometry changes during the drag.
    // With a right edge of 499, border 10 and minimum width 200, x stops at 309.
    const int nLimit = (blTop ? P.bottomRight().x() : P.topRight().x()) + d.border - d.minimum.width();
    const int nTop = blTop ? P.bottomRight().y() + d.border - d.minimum.height() : P.topRight().y();
    if (x >= nLimit)
        x = nLimit;
    return QRect(x, nTop, nWidth, d.minimum.height());
}

QRect topLeftAtMinWidth(const Drag &d)
{
    const QRect &g = d.geometry;
    const QRect &P = d.pressGeometry;
    int y = g.top() + d.local.y();
    const int nHeight = g.height() - d.local.y();
    // The width is settled, so x depends on the press rectangle alone, while y still follows the
    // pointer up to nLimit.
    const int x = P.bottomRight().x() + d.border - d.minimum.width();
    const int nLimit = P.bottomRight().y() + d.border - d.minimum.height();
    if (y >= nLimit)
        y = nLimit;
    return QRect(x, y, d.minimum.width(), nHeight);
}

QRect bottomLeftAtMinWidth(const Drag &d)
{
    const QRect &g = d.geometry;
    const QRect &P = d.pressGeometry;
    // The top edge stays put, so the height is the pointer's distance from it, at least the
    // minimum.
    int nHeight = d.global.y() - g.top();
    if (nHeight <= d.minimum.height())
        nHeight = d.minimum.height();
    return QRect(P.topRight().x() + d.border - d.minimum.width(), P.topRight().y(), d.minimum.width(), nHeight);
}
}

std::optional<QRect> resizedGeometry(const Edges &e, const Drag &d)
{
    const QRect &g = d.geometry;
    const QRect &P = d.pressGeometry;
    const QPoint &p = d.local;
    const int b = d.border;
    if (e.top && e.right) {
        // local is measured from the window's corner: y shifts the top and takes the same from the
        // height, so the bottom holds, while x is itself the new width. With top 100, height 400
        // and y -20, the top becomes 80 and the height 420.
        QRect r(g.left(), g.top() + p.y(), p.x(), g.height() - p.y());
        switch (clampGeometry(r, d.minimum, d.maximum)) {
        case ClampNone:
            return r;
        case ClampMinWidth: {
            const int h = g.height() - p.y();
            return QRect(P.bottomLeft().x(), P.bottomLeft().y() - h + b, d.minimum.width(), h);
        }
        case ClampMinHeight:
            return QRect(P.bottomLeft().x(), P.bottomLeft().y() - d.minimum.height() + b, p.x(), d.minimum.height());
        // A maximum was exceeded: the window keeps its present geometry.
        default:
            return std::nullopt;
        }
    }
    if (e.top && e.left) {
        QRect r(g.left() + p.x(), g.top() + p.y(), g.width() - p.x(), g.height() - p.y());
        switch (clampGeometry(r, d.minimum, d.maximum)) {
        case ClampNone:
            return r;
        case ClampMinWidth:
            return topLeftAtMinWidth(d);
        case ClampMinHeight:
            return leftAtMinHeight(d, true);
        default:
            return std::nullopt;
        }
    }
    if (e.bottom && e.left) {
        QRect r(g.left() + p.x(), g.top(), g.width() - p.x(), d.global.y() - g.top());
        switch (clampGeometry(r, d.minimum, d.maximum)) {
        case ClampNone:
            return r;
        case ClampMinWidth:
            return bottomLeftAtMinWidth(d);
        case ClampMinHeight:
            return leftAtMinHeight(d, false);
        default:
            return std::nullopt;
        }
    }
    if (e.bottom && e.right)
        return QRect(g.left(), g.top(), p.x(), d.global.y() - g.top());
    if (e.top) {
        QRect r(g.left(), g.top() + p.y(), g.width(), g.height() - p.y());
        if (clampGeometry(r, d.minimum, d.maximum) == ClampNone)
            return r;
        return QRect(P.bottomRight().x() - g.width() + b, P.bottomLeft().y() - d.minimum.height() + b, g.width(),
                     d.minimum.height());
    }
    if (e.left) {
        QRect r(g.left() + p.x(), g.top(), g.width() - p.x(), g.height());
        if (clampGeometry(r, d.minimum, d.maximum) == ClampNone)
            return r;
        return QRect(P.topRight().x() - d.minimum.width() + b, P.topRight().y(), d.minimum.width(), g.height());
    }
    if (e.right)
        return QRect(g.left(), g.top(), d.global.x() - g.left(), g.height());
    if (e.bottom)
        return QRect(g.left(), g.top(), g.width(), d.global.y() - g.top());
    // Reached only when no edge is set.
    return std::nullopt;
}

} // namespace FrameGeometry
