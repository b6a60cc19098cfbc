/*
 * Draws button faces, page icons and pictures from a shape name and a glyph name. drawFormArt
 * checks the shape with isFormArtShape, then passes it to drawPicture, drawPage or drawStateIcon,
 * or stacks four button states itself. Buttons and pages take their colours from the state and end
 * in drawGlyph, which turns the glyph name into lines; pictures have drawing code of their own.
 * Nothing is kept between calls except what is left set on the painter. The table reader has to
 * use isFormArtShape too, so that it does not take the glyph name for a colour.
 */
#include "formart.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// The same value is written out as the default for colour 0 in drawart.cpp, so a new accent has to
// be changed in both places.
const QColor kAccent("#637CFF");

// Ink and backdrop of a button state: 0 normal, 1 hover, 2 pressed/checked, 3 disabled.
struct StateLook
{
    QColor ink;
    QColor backdrop; // transparent: none
};

// A number outside 1 to 3 gets the normal look. blDanger matters in state 2 alone, where it turns
// the accent backdrop red. Callers test the backdrop's alpha to see whether there is one to paint.
StateLook stateLook(int nState, bool blDanger = false)
{
    switch (nState) {
    case 1:
        return {QColor("#222222"), QColor("#DCDFE6")};
    case 2:
        return {Qt::white, blDanger ? QColor("#F6573F") : kAccent};
    case 3:
        return {QColor("#C8C8CC"), Qt::transparent};
    default:
        return {QColor("#5C5C66"), Qt::transparent};
    }
}

QPen inkPen(const QColor &ink, qreal w)
{
    return QPen(ink, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Outline of a sheet with a folded corner inside box.
QPainterPath docPath(const QRectF &box)
{
    // Takes 18 percent off each side, so a square box gives an upright page: 100 by 100 yields x
    // 18 to 82 and a fold of 20.48. Only the outline is returned; the caller's pen and brush
    // decide whether it is a line drawing or a filled sheet.
    const QRectF page = box.adjusted(box.width() * 0.18, 0, -box.width() * 0.18, 0);
    const qreal fold = page.width() * 0.32;
    QPainterPath path;
    path.moveTo(page.topLeft());
    path.lineTo(page.right() - fold, page.top());
    path.lineTo(page.right(), page.top() + fold);
    path.lineTo(page.bottomRight());
    path.lineTo(page.bottomLeft());
    path.closeSubpath();
    return path;
}

QPainterPath folderPath(const QRectF &box)
{
    // In a 100 by 100 box the body runs from y 15 to 90. The tab takes the first 38 percent of the
    // width and slopes down to the main edge, at y 25.5, by 48 percent.
    const QRectF body = box.adjusted(0, box.height() * 0.15, 0, -box.height() * 0.1);
    QPainterPath path;
    path.moveTo(body.left(), body.top());
    path.lineTo(body.left() + body.width() * 0.38, body.top());
    path.lineTo(body.left() + body.width() * 0.48, body.top() + body.height() * 0.14);
    path.lineTo(body.right(), body.top() + body.height() * 0.14);
    path.lineTo(body.bottomRight());
    path.lineTo(body.bottomLeft());
    path.closeSubpath();
    return path;
}

// A small mark in the lower right corner of a doc or folder icon.
void drawBadge(QPainter &p, const QString &szBadge, const QRectF &box, const QColor &ink, const QColor &behind, qreal w)
{
    const qreal r = box.width() * 0.24;
    // The centre lies 0.7 r inside the corner while the disc below has a radius of 1.15 r, so the
    // badge sticks out by 0.45 r. In an area 100 wide r is 24 and the disc ends at 110.8, which is
    // why callers leave a margin.
    const QPointF c(box.right() - r * 0.7, box.bottom() - r * 0.7);
    p.setPen(Qt::NoPen);
    // The disc wipes out the icon's lines under the mark by painting them over in the colour of
    // the ground. A transparent ground cannot cover anything, so white stands in for it.
    p.setBrush(behind.alpha() ? behind : QColor(Qt::white));
    p.drawEllipse(c, r * 1.15, r * 1.15);
    p.setPen(inkPen(ink, w));
    p.setBrush(Qt::NoBrush);
    if (szBadge == QLatin1String("pen")) {
        p.drawLine(QPointF(c.x() - r * 0.7, c.y() + r * 0.7), QPointF(c.x() + r * 0.7, c.y() - r * 0.7));
        p.drawLine(QPointF(c.x() - r * 0.7, c.y() + r * 0.7), QPointF(c.x() - r * 0.35, c.y() + r * 0.75));
    } else if (szBadge == QLatin1String("clock")) {
        p.drawEllipse(c, r * 0.8, r * 0.8);
        p.drawLine(c, QPointF(c.x(), c.y() - r * 0.5));
        p.drawLine(c, QPointF(c.x() + r * 0.4, c.y()));
    } else if (szBadge == QLatin1String("out")) {
        p.drawLine(QPointF(c.x() - r * 0.7, c.y()), QPointF(c.x() + r * 0.7, c.y()));
        p.drawLine(QPointF(c.x() + r * 0.25, c.y() - r * 0.45), QPointF(c.x() + r * 0.7, c.y()));
        p.drawLine(QPointF(c.x() + r * 0.25, c.y() + r * 0.45), QPointF(c.x() + r * 0.7, c.y()));
    } else if (szBadge == QLatin1String("plus")) {
        p.drawLine(QPointF(c.x() - r * 0.6, c.y()), QPointF(c.x() + r * 0.6, c.y()));
        p.drawLine(QPointF(c.x(), c.y() - r * 0.6), QPointF(c.x(), c.y() + r * 0.6));
    }
}

// Draws a glyph into box with ink; behind is the colour it stands on (badges cut into it).
void drawGlyph(QPainter &p, const QString &szGlyph, const QRectF &box, const QColor &ink, const QColor &behind)
{
    const qreal s = qMin(box.width(), box.height());
    // A line of one eleventh of the short side, but at least 1.2 so that glyphs in small title
    // buttons do not fade.
    const qreal w = qMax(1.2, s / 11.0);
    const QPointF c = box.center();
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(ink, w));
    // A name such as "doc+pen" splits into the base glyph and its badge. A name without a plus
    // gives one part, so first() is valid even for an empty name. A base that matches nothing
    // below draws nothing.
    const QStringList parts = szGlyph.split(QLatin1Char('+'));
    const QString &base = parts.first();
    // Centred square used by most glyphs, so a wide box does not stretch them; chevron and trash
    // measure from the box itself.
    const QRectF sq(c.x() - s / 2, c.y() - s / 2, s, s);
    if (base == QLatin1String("menu")) {
        for (int i = -1; i <= 1; ++i)
            p.drawLine(QPointF(c.x() - s * 0.3, c.y() + i * s * 0.22), QPointF(c.x() + s * 0.3, c.y() + i * s * 0.22));
    } else if (base == QLatin1String("min")) {
        p.drawLine(QPointF(c.x() - s * 0.3, c.y()), QPointF(c.x() + s * 0.3, c.y()));
    } else if (base == QLatin1String("max")) {
        p.drawRect(sq.adjusted(s * 0.22, s * 0.22, -s * 0.22, -s * 0.22));
    } else if (base == QLatin1String("restore")) {
        const QRectF back = sq.adjusted(s * 0.32, s * 0.18, -s * 0.18, -s * 0.32);
        const QRectF front = sq.adjusted(s * 0.18, s * 0.32, -s * 0.32, -s * 0.18);
        // Traces only the part of the rear window that the front one leaves visible, since neither
        // is filled. With a side of 100 it goes (32,32), (32,18), (82,18), (82,68), (68,68),
        // starting and ending on the front window's edges.
        p.drawPolyline(QPolygonF({QPointF(back.left(), front.top()), back.topLeft(), back.topRight(), back.bottomRight(),
                                  QPointF(front.right(), back.bottom())}));
        p.drawRect(front);
    } else if (base == QLatin1String("close")) {
        const QRectF x = sq.adjusted(s * 0.28, s * 0.28, -s * 0.28, -s * 0.28);
        p.drawLine(x.topLeft(), x.bottomRight());
        p.drawLine(x.topRight(), x.bottomLeft());
    } else if (base == QLatin1String("globe")) {
        const QRectF g = sq.adjusted(s * 0.12, s * 0.12, -s * 0.12, -s * 0.12);
        p.drawEllipse(g);
        // The inner ellipse keeps 44 percent of the width and the full height, which reads as a
        // meridian.
        p.drawEllipse(g.adjusted(g.width() * 0.28, 0, -g.width() * 0.28, 0));
        p.drawLine(QPointF(g.left(), c.y()), QPointF(g.right(), c.y()));
    } else if (base == QLatin1String("headset")) {
        const QRectF arc = sq.adjusted(s * 0.15, s * 0.12, -s * 0.15, -s * 0.2);
        // The upper half of an ellipse, from three o'clock anticlockwise to nine; Qt takes
        // sixteenths of a degree.
        p.drawArc(arc, 0, 180 * 16);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(arc.left() - w / 2, c.y() - s * 0.02, s * 0.16, s * 0.3), w, w);
        p.drawRoundedRect(QRectF(arc.right() - s * 0.16 + w / 2, c.y() - s * 0.02, s * 0.16, s * 0.3), w, w);
    } else if (base == QLatin1String("update")) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(sq.adjusted(s * 0.04, s * 0.04, -s * 0.04, -s * 0.04));
        // The arrow takes the colour behind the disc, so it looks cut out of it. On a transparent
        // ground it is white.
        p.setPen(inkPen(behind.alpha() ? behind : QColor(Qt::white), w * 1.2));
        p.drawLine(QPointF(c.x(), c.y() + s * 0.25), QPointF(c.x(), c.y() - s * 0.22));
        p.drawLine(QPointF(c.x() - s * 0.2, c.y() - s * 0.02), QPointF(c.x(), c.y() - s * 0.22));
        p.drawLine(QPointF(c.x() + s * 0.2, c.y() - s * 0.02), QPointF(c.x(), c.y() - s * 0.22));
    } else if (base == QLatin1String("doc") || base == QLatin1String("folder")) {
        const QRectF area = sq.adjusted(s * 0.1, s * 0.08, -s * 0.1, -s * 0.08);
        // No brush is set here, so the icon is an outline. The badge must follow it, because its
        // disc has to cover the corner of that outline.
        p.drawPath(base == QLatin1String("doc") ? docPath(area) : folderPath(area));
        if (parts.size() > 1)
            drawBadge(p, parts.at(1), area, ink, behind, w);
    } else if (base == QLatin1String("undo")) {
        const QRectF arc = sq.adjusted(s * 0.3, s * 0.3, -s * 0.3, -s * 0.3);
        QPainterPath path;
        path.moveTo(arc.left(), arc.top());
        path.lineTo(arc.center().x() + arc.width() * 0.05, arc.top());
        // Starts at the top of the ellipse and sweeps 180 degrees clockwise, as the minus sign
        // asks, to its bottom. The line after it returns to the left at the same height, 0.9 of
        // the box.
        path.arcTo(QRectF(arc.left(), arc.top(), arc.width(), arc.height() * 0.9), 90, -180);
        path.lineTo(arc.left(), arc.top() + arc.height() * 0.9);
        p.drawPath(path);
        p.drawLine(arc.topLeft(), QPointF(arc.left() + s * 0.1, arc.top() - s * 0.1));
        p.drawLine(arc.topLeft(), QPointF(arc.left() + s * 0.1, arc.top() + s * 0.1));
    } else if (base == QLatin1String("question")) {
        p.drawEllipse(sq.adjusted(s * 0.08, s * 0.08, -s * 0.08, -s * 0.08));
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(qRound(s * 0.62));
        font.setBold(true);
        p.setFont(font);
        p.drawText(sq, Qt::AlignCenter, QStringLiteral("?"));
    } else if (base == QLatin1String("openfolder")) {
        const QRectF area = sq.adjusted(s * 0.18, s * 0.2, -s * 0.18, -s * 0.2);
        p.drawPath(folderPath(area));
        p.drawLine(QPointF(area.left() + area.width() * 0.2, area.top() + area.height() * 0.55),
                   QPointF(area.right() - area.width() * 0.05, area.top() + area.height() * 0.55));
    } else if (base == QLatin1String("chevron")) {
        p.drawPolyline(QPolygonF({QPointF(box.left() + box.width() * 0.3, box.top() + box.height() * 0.3),
                                  QPointF(c.x(), box.top() + box.height() * 0.72),
                                  QPointF(box.right() - box.width() * 0.3, box.top() + box.height() * 0.3)}));
    } else if (base == QLatin1String("trash")) {
        // Bin and the words "清空列表": the form gives the clear button no text.
        const QRectF bin(box.left() + box.width() * 0.1, box.top() + box.height() * 0.3, box.height() * 0.36,
                         box.height() * 0.42);
        // The bin is sized by the box height alone: in a box 40 high it is 14.4 wide and 16.8 high
        // and starts 12 below the top. The lid overhangs it on both sides.
        p.drawLine(QPointF(bin.left() - bin.width() * 0.15, bin.top()), QPointF(bin.right() + bin.width() * 0.15, bin.top()));
        p.drawRect(bin.adjusted(bin.width() * 0.1, bin.height() * 0.15, -bin.width() * 0.1, 0));
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(qRound(box.height() * 0.3));
        p.setFont(font);
        p.drawText(QRectF(bin.right() + box.width() * 0.06, box.top(), box.width(), box.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8("清空列表"));
    }
}

// The three shades of the business-type faces.
void drawPage(QPainter &p, int nWidth, int nHeight, int nState, const QString &szGlyph)
{
    const QRectF all(0, 0, nWidth, nHeight);
    QColor ink("#98989B");
    if (nState == 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#ECEEF3"));
        p.drawRoundedRect(all.adjusted(nWidth * 0.06, nHeight * 0.04, -nWidth * 0.06, -nHeight * 0.04), 24, 24);
        ink = QColor("#222222");
    } else if (nState == 2) {
        p.setPen(QPen(QColor("#E3E7FF"), 3));
        p.setBrush(Qt::white);
        p.drawRoundedRect(all.adjusted(nWidth * 0.06, nHeight * 0.04, -nWidth * 0.06, -nHeight * 0.04), 24, 24);
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        // A bar of fixed width, 12 pixels, on the card's left edge; it starts where the card does,
        // at 6 percent of the width, and marks the chosen page.
        p.drawRoundedRect(QRectF(nWidth * 0.06, nHeight * 0.22, 12, nHeight * 0.56), 6, 6);
        ink = kAccent;
    } else if (nState == 3) {
        ink = QColor("#D8D8DB");
    }
    // The text takes the lower part (30 of 68 pixels pad it from the top).
    const qreal side = nHeight * 0.36;
    // At a height of 68 the icon is 24.48 on a side and ends at 28.56, just above the 30 pixels
    // where the text begins. Enlarging it would run it into the text.
    const QRectF icon(nWidth / 2.0 - side / 2, nHeight * 0.06, side, side);
    drawGlyph(p, szGlyph, icon, ink, nState == 2 ? QColor(Qt::white) : QColor(Qt::transparent));
}

// Knows the names shadow, logo and empty; another name leaves the image as it was.
void drawPicture(QPainter &p, int nWidth, int nHeight, const QString &szGlyph)
{
    const QRectF all(0, 0, nWidth, nHeight);
    if (szGlyph == QLatin1String("shadow")) {
        // A 10-pixel shadow, transparent at the outer edge, darkest (about 22 %)
        // at the inner edge, around a transparent middle.
        const int nBorder = 10;
        // The cast is unchecked, so this picture works only with a painter opened on a QImage. The
        // pixels are set directly and ignore the painter's clip, pen and transform.
        QImage *lpImage = static_cast<QImage *>(p.device());
        for (int y = 0; y < nHeight; ++y) {
            for (int x = 0; x < nWidth; ++x) {
                // Distance to the nearest edge, 0 on the outermost pixels. Taking the smallest of
                // the four makes the corners follow the sides without a case of their own.
                const int d = qMin(qMin(x, y), qMin(nWidth - 1 - x, nHeight - 1 - y));
                if (d >= nBorder)
                    continue;
                const qreal f = (d + 1) / qreal(nBorder);
                // Squaring makes the shadow fade quickly towards the outside: the alpha is 1 at
                // distance 0, 14 at distance 4 and 56 at distance 9.
                const int a = qRound(0.22 * 255 * f * f);
                lpImage->setPixelColor(x, y, QColor(0, 0, 0, a));
            }
        }
    } else if (szGlyph == QLatin1String("logo")) {
        QLinearGradient fill(0, 0, nWidth, nHeight);
        fill.setColorAt(0, QColor("#7B90FF"));
        fill.setColorAt(1, QColor("#4A63E8"));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(all, nWidth * 0.22, nHeight * 0.22);
        p.setPen(inkPen(Qt::white, nWidth / 9.0));
        p.drawPolyline(QPolygonF({QPointF(nWidth * 0.27, nHeight * 0.28), QPointF(nWidth * 0.5, nHeight * 0.74),
                                  QPointF(nWidth * 0.73, nHeight * 0.28)}));
    } else if (szGlyph == QLatin1String("empty")) {
        // An empty tray with a loose sheet above it on a soft round backdrop.
        const qreal s = qMin(nWidth, nHeight);
        QRadialGradient glow(all.center(), s * 0.5);
        glow.setColorAt(0, QColor("#EEF1FF"));
        // Fades to fully transparent at the radius of the circle, so the glow has no visible rim.
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(all.center(), s * 0.5, s * 0.5);
        const QRectF sheet(nWidth * 0.4, nHeight * 0.18, nWidth * 0.2, nHeight * 0.34);
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor("#B9C4FF"), s / 90.0));
        // Widens the box by 20 percent on each side because docPath narrows it again: 1.4 times
        // 0.64 leaves a page about 0.9 of the sheet width, enough for the rows drawn below.
        p.drawPath(docPath(sheet.adjusted(-sheet.width() * 0.2, 0, sheet.width() * 0.2, 0)));
        p.setPen(inkPen(QColor("#D5DBFF"), s / 60.0));
        for (int i = 0; i < 3; ++i) {
            const qreal y = sheet.top() + sheet.height() * (0.4 + i * 0.17);
            p.drawLine(QPointF(sheet.left() + sheet.width() * 0.12, y), QPointF(sheet.right() - sheet.width() * 0.12, y));
        }
        QPainterPath tray;
        // The tray begins at half the height and the sheet ends at 52 percent, so the tray,
        // painted later, hides the sheet's lower edge. At a height of 200 that is 100 against 104.
        const QRectF t(nWidth * 0.25, nHeight * 0.5, nWidth * 0.5, nHeight * 0.28);
        tray.moveTo(t.left() + t.width() * 0.12, t.top());
        tray.lineTo(t.right() - t.width() * 0.12, t.top());
        tray.lineTo(t.right(), t.top() + t.height() * 0.45);
        tray.lineTo(t.bottomRight());
        tray.lineTo(t.bottomLeft());
        tray.lineTo(t.left(), t.top() + t.height() * 0.45);
        tray.closeSubpath();
        p.setBrush(QColor("#DCE2FF"));
        p.setPen(QPen(QColor("#A9B7FF"), s / 90.0));
        p.drawPath(tray);
        p.setBrush(QColor("#C7D0FF"));
        p.drawRect(QRectF(t.left() + t.width() * 0.33, t.top() + t.height() * 0.45, t.width() * 0.34, t.height() * 0.2));
    }
}

// One state of a button image: backdrop (rounded) and glyph.
void drawStateIcon(QPainter &p, int nWidth, int nHeight, int nState, const QString &szGlyph, const QRectF &area)
{
    const StateLook look = stateLook(nState, szGlyph == QLatin1String("close"));
    QColor backdrop = look.backdrop;
    // startsWith also catches names with a badge, such as doc+pen. Only states 0 and 3 are
    // changed; hover and press keep the backdrop from stateLook.
    if (szGlyph == QLatin1String("trash") || szGlyph.startsWith(QLatin1String("doc")) || szGlyph.startsWith(QLatin1String("folder"))
        || szGlyph == QLatin1String("undo") || szGlyph == QLatin1String("openfolder")) {
        // Larger buttons keep a light face in every state so they read as buttons.
        if (nState == 0)
            backdrop = QColor("#F2F3F5");
        else if (nState == 3)
            backdrop = QColor("#FAFAFA");
    }
    if (backdrop.alpha()) {
        p.setPen(Qt::NoPen);
        p.setBrush(backdrop);
        const qreal r = qMin(area.width(), area.height()) * 0.18;
        p.drawRoundedRect(area, r, r);
    }
    // The size comes from area, which for a strip is one cell of the image and not the whole of
    // it.
    Q_UNUSED(nWidth);
    Q_UNUSED(nHeight);
    // Hands over the backdrop as painted, after the change above, so that a badge is cut out in
    // the matching colour.
    drawGlyph(p, szGlyph, area, look.ink, backdrop);
}

} // namespace

// Decides two things at once: which shapes are drawn here and for which lines main takes the last
// field as a glyph name. The length of 5 stands for icon or page plus one state character; that
// character itself is not checked.
bool isFormArtShape(const QString &szShape)
{
    return szShape == QLatin1String("strip") || szShape == QLatin1String("picture")
           || (szShape.size() == 5 && (szShape.startsWith(QLatin1String("icon")) || szShape.startsWith(QLatin1String("page"))));
}

// Returns false only for a foreign shape and before painting, so the caller can try another set.
// An unknown glyph still counts as drawn.
bool drawFormArt(QPainter &p, int nWidth, int nHeight, const QString &szShape, const QString &szGlyph)
{
    if (!isFormArtShape(szShape))
        return false;
    if (szShape == QLatin1String("picture")) {
        drawPicture(p, nWidth, nHeight, szGlyph);
        return true;
    }
    if (szShape == QLatin1String("strip")) {
        // Four states stacked; glyphs wider than high (bottom-bar buttons) keep the
        // icon square at the left, where the button's padding leaves room for it.
        const int nState = nHeight / 4;
        for (int i = 0; i < 4; ++i) {
            // Cell i starts at i times a quarter of the height, in the order normal, hover,
            // pressed, disabled. An image 160 high has cells of 40.
            const QRectF cell(0, i * nState, nWidth, nState);
            // A button counts as wide above twice the cell height: 120 by 160 has cells of 120 by
            // 40 and keeps the glyph in the left 40 by 40, while at a width of 80 the glyph has
            // the whole cell.
            const QRectF area = nWidth > 2 * nState ? QRectF(cell.left(), cell.top(), nState, nState) : cell;
            p.save();
            // Keeps line ends, badges and words out of the neighbouring states. restore() removes
            // the clip before the next cell.
            p.setClipRect(cell);
            if (nWidth > 2 * nState) {
                // A light strip behind the whole button on hover and press.
                const StateLook look = stateLook(i);
                if (i == 1 || i == 2) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(i == 1 ? QColor("#E4E6EB") : QColor("#D3D8F5"));
                    p.drawRoundedRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
                }
                // The pressed look has white ink for a dark backdrop, but the strip behind a wide
                // button is pale, so the accent colour replaces it.
                QColor ink = i == 2 ? kAccent : look.ink;
                drawGlyph(p, szGlyph, area.adjusted(nState * 0.12, nState * 0.12, -nState * 0.12, -nState * 0.12), ink,
                          Qt::transparent);
            } else {
                drawStateIcon(p, nWidth, nHeight, i, szGlyph, area);
            }
            p.restore();
        }
        return true;
    }
    // Takes the state from the last character: page2 gives 2. A character that is not a digit
    // gives 0, the normal state.
    const int nState = szShape.right(1).toInt();
    if (szShape.startsWith(QLatin1String("page")))
        drawPage(p, nWidth, nHeight, nState, szGlyph);
    else
        drawStateIcon(p, nWidth, nHeight, nState, szGlyph, QRectF(0, 0, nWidth, nHeight));
    return true;
}
