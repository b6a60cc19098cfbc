// Draws the program's own images from artwork.txt: one line per image with
// its path under the theme folder, its size, a shape and colours. Run through
// tools/draw_artwork.sh after adding or changing a line.

#include "formart.h"
#include "palette.h"
#include "webart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>
#include <QtMath>

#include <cstdio>

namespace {

// One line of the table after parsing. main fills it, and the drawing functions take it by const
// reference, so nothing learned while drawing flows back.
struct Art
{
    QString path;
    int width = 0;
    int height = 0;
    QString shape;
    // The position gives each colour its meaning, and that meaning differs by shape. The count
    // matters too: with a second colour some shapes gain a backdrop or a border.
    QList<QColor> colours;
    // Also holds the glyph name, such as doc+pen, for the shapes that isFormArtShape accepts.
    QString text; // the word on a labelbutton
};

// Lets a line leave out trailing colours: an index past the end of the list gives the fallback. A
// colour that is present is returned as parsed, so a misspelt one does not turn into the fallback.
// The index must not be negative.
QColor colourAt(const Art &art, int i, const QColor &fallback)
{
    return i < art.colours.size() ? art.colours.at(i) : fallback;
}

// The points are fractions of the box, so the tick scales with it, while the line width w is the
// caller's to scale. In a 100 by 100 box the line runs (22,52), (43,72), (78,32). The painter
// keeps the changed pen and brush afterwards.
void drawTick(QPainter &p, const QRectF &box, const QColor &c, qreal w)
{
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF tick;
    tick << QPointF(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52)
         << QPointF(box.left() + box.width() * 0.43, box.top() + box.height() * 0.72)
         << QPointF(box.left() + box.width() * 0.78, box.top() + box.height() * 0.32);
    p.drawPolyline(tick);
}

// The strokes run from corner to corner and their round caps reach half of w beyond, so callers
// pass a box already shrunk to the size of the glyph.
void drawCross(QPainter &p, const QRectF &box, const QColor &c, qreal w)
{
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
}

// A stroke for the bar and a filled circle for the dot. In a box 100 high the bar runs from 22 to
// 58 and the dot is centred at 76; its diameter is 1.2 times w, slightly wider than the bar.
void drawBang(QPainter &p, const QRectF &box, const QColor &c, qreal w)
{
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
    const qreal x = box.center().x();
    p.drawLine(QPointF(x, box.top() + box.height() * 0.22), QPointF(x, box.top() + box.height() * 0.58));
    // Without a pen the dot's size comes from its radii alone; the thick pen of the bar would
    // swell it.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(x, box.top() + box.height() * 0.76), w * 0.6, w * 0.6);
}

// Ten corners, alternating between tips on the outer radius and notches on the inner one. Angles
// start at -90 because y grows downwards, which puts the first tip at the top, and advance by 36
// degrees.
QPolygonF starPolygon(const QRectF &box)
{
    QPolygonF star;
    const QPointF c = box.center();
    const qreal outer = qMin(box.width(), box.height()) / 2.0;
    const qreal inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        const qreal a = qDegreesToRadians(-90.0 + i * 36.0);
        // The shift down balances the star in its box, since the lower tips reach only about 0.81
        // of the radius below the centre. With a radius of 50 the star extends 46 above the centre
        // and about 44.5 below it.
        star << QPointF(c.x() + r * qCos(a), c.y() + r * qSin(a) + outer * 0.08);
    }
    return star;
}

// Chevron pointing up or down, filling a strip-like box or centred in a square one.
void drawChevron(QPainter &p, const QRectF &all, const QColor &c, bool blUp)
{
    QRectF box = all;
    // A box less than 1.6 times as wide as high counts as square: the chevron then takes 0.4 of
    // the short side and is half as high as wide. In 40 by 40 that is 16 by 8, from x 12 to 28 and
    // y 16 to 24. A 60 by 20 strip keeps its whole box.
    if (all.width() < all.height() * 1.6) {
        const qreal w = qMin(all.width(), all.height()) * 0.4;
        box = QRectF(all.center().x() - w / 2, all.center().y() - w / 4, w, w / 2);
    }
    const qreal pen = qMax(1.2, box.height() / 4.0);
    // Pulls the corner points in by half the pen, so that the round line ends stay inside the box.
    box.adjust(pen / 2, pen / 2, -pen / 2, -pen / 2);
    p.setPen(QPen(c, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF v;
    if (blUp)
        v << box.bottomLeft() << QPointF(box.center().x(), box.top()) << box.bottomRight();
    else
        v << box.topLeft() << QPointF(box.center().x(), box.bottom()) << box.topRight();
    p.drawPolyline(v);
}

// Has to be painted before the glyph it carries, or it would cover it. It leaves the painter
// without a pen, so whatever follows must set its own.
void drawBackdrop(QPainter &p, const QRectF &all, const QColor &c)
{
    const qreal s = qMin(all.width(), all.height());
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(all.adjusted(s * 0.04, s * 0.04, -s * 0.04, -s * 0.04), s * 0.18, s * 0.18);
}

// The size is set in pixels, not points, so the mark follows the box height whatever the
// resolution of the image. Fonts need the application object that main creates first.
void drawQuestion(QPainter &p, const QRectF &box, const QColor &c)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setBold(true);
    font.setPixelSize(qRound(box.height() * 0.62));
    p.setFont(font);
    p.setPen(c);
    p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
}

// Open folder in outline.
void drawFolder(QPainter &p, const QRectF &all, const QColor &c)
{
    const qreal s = qMin(all.width(), all.height());
    // Sits slightly below the middle, from 0.22 of the short side above the centre to 0.24 below
    // it. In a 100 by 100 image it spans x 20 to 80 and y 28 to 74.
    const QRectF box(all.center().x() - s * 0.3, all.center().y() - s * 0.22, s * 0.6, s * 0.46);
    const qreal tab = box.width() * 0.36;
    p.setPen(QPen(c, qMax(1.5, s / 22.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Left open on purpose: it starts on the right just above the flap's upper edge, goes over the
    // tab and down the left side, and ends at the flap's lower right corner. With no fill in
    // either shape, a closed outline would show through the flap.
    QPolygonF back;
    back << QPointF(box.left() + box.width() * 0.78, box.top() + box.height() * 0.3)
         << QPointF(box.left() + box.width() * 0.78, box.top() + box.height() * 0.16)
         << QPointF(box.left() + tab + box.width() * 0.08, box.top() + box.height() * 0.16)
         << QPointF(box.left() + tab, box.top()) << box.topLeft() << box.bottomLeft()
         << QPointF(box.right() - box.width() * 0.1, box.bottom());
    p.drawPolyline(back);
    // Shares both lower corners with the back. Its upper edge is moved to the right, which gives
    // the leaning look of an open folder.
    QPolygonF flap;
    flap << box.bottomLeft() << QPointF(box.left() + box.width() * 0.18, box.top() + box.height() * 0.32)
         << QPointF(box.right(), box.top() + box.height() * 0.32)
         << QPointF(box.right() - box.width() * 0.1, box.bottom());
    p.drawPolygon(flap);
}

// Circular arrow of a reset button.
void drawReset(QPainter &p, const QRectF &all, const QColor &c)
{
    const qreal s = qMin(all.width(), all.height());
    const QRectF ring = all.adjusted(s * 0.24, s * 0.24, -s * 0.24, -s * 0.24);
    const qreal pen = qMax(1.5, s / 13.0);
    p.setPen(QPen(c, pen, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
    // starts at 100 degrees, just left of the top, and sweeps 290 to end at 30, leaving a gap of
    // 70 degrees for the arrow head.
    p.drawArc(ring, 100 * 16, 290 * 16);
    // Arrow head at the start of the arc (top, pointing right).
    const qreal a = qDegreesToRadians(100.0);
    // The sine is subtracted because arc angles run anticlockwise while y grows downwards; adding
    // it would put the head at the bottom of the ring.
    const QPointF tip(ring.center().x() + ring.width() / 2 * qCos(a), ring.center().y() - ring.height() / 2 * qSin(a));
    const qreal h = s * 0.14;
    QPolygonF head;
    // Reaches h forward and 0.3 h back from the start of the arc, so it overlaps the line's end.
    // With a short side of 100, h is 14 and the head is 18.2 long and 28 high.
    head << QPointF(tip.x() + h, tip.y()) << QPointF(tip.x() - h * 0.3, tip.y() - h) << QPointF(tip.x() - h * 0.3, tip.y() + h);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(head);
}

// Spreadsheet page with a folded corner, marked with an X.
void drawSheetDoc(QPainter &p, const QRectF &all, const QColor &sheet, const QColor &mark)
{
    const qreal s = qMin(all.width(), all.height());
    // In a 100 by 100 image the page spans x 14 to 86 and y 6 to 94, and the fold takes 23.04 in
    // both directions, which makes the cut run at 45 degrees.
    const QRectF page = all.adjusted(s * 0.14, s * 0.06, -s * 0.14, -s * 0.06);
    const qreal fold = page.width() * 0.32;
    QPainterPath path;
    path.moveTo(page.topLeft());
    path.lineTo(page.right() - fold, page.top());
    path.lineTo(page.right(), page.top() + fold);
    path.lineTo(page.bottomRight());
    path.lineTo(page.bottomLeft());
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(sheet);
    p.drawPath(path);
    // The turned corner takes a lighter shade of the sheet colour, so the table needs no third
    // colour. A black sheet gets no visible fold, as black stays black when lightened.
    p.setBrush(sheet.lighter(140));
    QPolygonF corner;
    corner << QPointF(page.right() - fold, page.top()) << QPointF(page.right() - fold, page.top() + fold)
           << QPointF(page.right(), page.top() + fold);
    p.drawPolygon(corner);
    // Placed by the page height but sized by the short side, so the mark stays square. In 100 by
    // 100 it covers x 35 to 65 and y 42.96 to 72.96, below the fold.
    const QRectF x(page.center().x() - s * 0.15, page.top() + page.height() * 0.42, s * 0.3, s * 0.3);
    drawCross(p, x, mark, qMax(1.5, s / 10.0));
}

// Import button face: rounded box with an arrow entering a list a quarter of the way in.
void drawImportBox(QPainter &p, const QRectF &all, const QColor &fill, const QColor &border, const QColor &glyph)
{
    // The height sets border, corner radius and glyph size, so a wider button gets a longer face
    // and not a larger glyph. A button 38 high has a border of 1.5.
    const qreal h = all.height();
    p.setPen(QPen(border, h / 38.0 * 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(all.adjusted(2, 2, -2, -2), h * 0.105, h * 0.105);
    const qreal g = h * 0.42;
    // Only the horizontal place depends on the width. In a 100 by 38 image the glyph is 15.96 wide
    // and centred at x 24, which leaves the right part free.
    const QRectF box(all.width() * 0.24 - g / 2, (h - g) / 2, g, g);
    const qreal pen = g / 9.0;
    p.setPen(QPen(glyph, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        // The rows lie at 0.12, 0.5 and 0.88 of the glyph height. The middle one is level with the
        // arrow, whose point stops at 0.4 of the width, short of the rows that begin at 0.5.
        const qreal y = box.top() + box.height() * (0.12 + i * 0.38);
        p.drawLine(QPointF(box.left() + box.width() * 0.5, y), QPointF(box.right(), y));
    }
    const qreal ay = box.top() + box.height() * 0.5;
    p.drawLine(QPointF(box.left(), ay), QPointF(box.left() + box.width() * 0.4, ay));
    QPolygonF head;
    head << QPointF(box.left() + box.width() * 0.25, ay - box.height() * 0.16)
         << QPointF(box.left() + box.width() * 0.4, ay)
         << QPointF(box.left() + box.width() * 0.25, ay + box.height() * 0.16);
    p.drawPolyline(head);
}

// Sample of a rule table: a note above a sheet. By order, column A holds the new
// names; by match, column A holds the old names without extension and column B
// the new names.
void drawRuleSample(QPainter &p, const QRectF &all, bool blByMatch)
{
    // Laid out in fixed pixels apart from the widths taken from the image, so a different size in
    // the table shows more or less of the sheet and does not scale it.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(all, 6, 6);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(QColor("#3A3A3A"));
    const QRectF note(12, 8, all.width() - 24, 36);
    p.drawText(note, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               blByMatch ? QStringLiteral("A列填写原文件名（不含扩展名），B列填写新文件名\n不要使用以下字符：")
                         : QStringLiteral("请在表格第一列填写新文件名，不要使用以下字符："));
    p.setPen(QColor("#F6573F"));
    // These are the nine characters that Windows does not allow in file names; the backslash and
    // the quote are escaped for C++ only.
    p.drawText(QRectF(12, 42, all.width() - 24, 18), Qt::AlignLeft, QStringLiteral("\\ / : * ? \" < > |"));
    // The sheet: a header row and column, ten rows.
    const qreal top = 72, left = 12, rowH = 24, headW = 26, colW = 150;
    const QColor grid("#D9D9D9");
    p.setPen(QPen(grid, 1));
    p.setBrush(QColor("#F3F3F3"));
    p.drawRect(QRectF(left, top, all.width() - 2 * left, rowH));
    // Eleven rows of 24, the header and ten numbered ones, reach from y 72 to 336. The image must
    // be at least that high to show them all.
    p.drawRect(QRectF(left, top, headW, rowH * 11));
    p.setPen(QColor("#6D6D6D"));
    p.drawText(QRectF(left + headW, top, colW, rowH), Qt::AlignCenter, QStringLiteral("A"));
    p.drawText(QRectF(left + headW + colW, top, colW, rowH), Qt::AlignCenter, QStringLiteral("B"));
    for (int i = 1; i <= 10; ++i) {
        // Upper edge of row i, with the header as row 0: row 1 starts at 96 and its lower line is
        // drawn at 120.
        const qreal y = top + rowH * i;
        p.setPen(QPen(grid, 1));
        p.drawLine(QPointF(left, y + rowH), QPointF(all.width() - left, y + rowH));
        p.setPen(QColor("#6D6D6D"));
        p.drawText(QRectF(left, y, headW, rowH), Qt::AlignCenter, QString::number(i));
        p.setPen(QColor("#222222"));
        // Indents the text by 6 pixels and takes the same 6 off the width, so that the right edge
        // still matches the column border.
        p.drawText(QRectF(left + headW + 6, y, colW - 6, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                   (blByMatch ? QStringLiteral("原文件名%1") : QStringLiteral("新文件名%1")).arg(i));
        if (blByMatch)
            p.drawText(QRectF(left + headW + colW + 6, y, colW - 6, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("新文件名%1").arg(i));
    }
    p.setPen(QPen(grid, 1));
    p.drawLine(QPointF(left + headW + colW, top), QPointF(left + headW + colW, top + rowH * 11));
    // The first cell (by match: the first row) outlined in green, and the callout pointing at it.
    p.setPen(QPen(QColor("#10C47E"), 2));
    p.setBrush(Qt::NoBrush);
    // Row 1 lies at y 96 to 120. By match the frame starts after the row numbers and goes on to
    // the sheet's right edge, since both columns matter; by order it takes column A alone.
    p.drawRect(QRectF(left + headW, top + rowH, blByMatch ? all.width() - 2 * left - headW : colW, rowH));
    // Works out to x 144 and y 132, so it covers part of both columns below the outlined row. It
    // is painted after the grid and the texts to lie on top of them.
    const QRectF call(left + headW + colW - 44, top + rowH * 2 + 12, 150, 46);
    QPainterPath bubble;
    bubble.addRoundedRect(call, 6, 6);
    QPolygonF pointer;
    // The tip lands at (138,121), one pixel below the outlined row, and the base sits one pixel
    // inside the box so that the two shapes overlap before they are merged.
    pointer << QPointF(call.left() + 16, call.top() + 1) << QPointF(left + headW + colW - 50, top + rowH * 2 + 1)
            << QPointF(call.left() + 34, call.top() + 1);
    bubble.addPolygon(pointer);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#637CFF"));
    p.drawPath(bubble.simplified());
    p.setPen(Qt::white);
    p.drawText(call.adjusted(8, 4, -8, -4), Qt::AlignCenter | Qt::TextWordWrap,
               blByMatch ? QStringLiteral("A列原名，B列新名") : QStringLiteral("新文件名请填写在第一列"));
}

// Shapes of the main window's settings panel; false when the shape is not one of them.
bool drawPanelArt(QPainter &p, const Art &art, const QRectF &all)
{
    const QColor c0 = colourAt(art, 0, QColor("#637CFF"));
    const QColor c1 = colourAt(art, 1, Qt::white);
    const QColor c2 = colourAt(art, 2, Qt::white);
    // Has to look at the count, since c1 falls back to white and cannot tell whether the line
    // named a second colour.
    const bool blBackdrop = art.colours.size() > 1;
    const QString &shape = art.shape;
    if (shape == QLatin1String("chevronup") || shape == QLatin1String("chevrondown")) {
        // Colour 0 the chevron, colour 1 an optional backdrop.
        if (blBackdrop)
            drawBackdrop(p, all, c1);
        drawChevron(p, all, c0, shape == QLatin1String("chevronup"));
    } else if (shape == QLatin1String("reset")) {
        if (blBackdrop)
            drawBackdrop(p, all, c1);
        drawReset(p, all, c0);
    } else if (shape == QLatin1String("folder")) {
        if (blBackdrop)
            drawBackdrop(p, all, c1);
        drawFolder(p, all, c0);
    } else if (shape == QLatin1String("qbadge")) {
        // Colour 0 the disc, colour 1 the question mark.
        const qreal s = qMin(art.width, art.height);
        p.setPen(Qt::NoPen);
        p.setBrush(c0);
        p.drawEllipse(all.adjusted(s * 0.04, s * 0.04, -s * 0.04, -s * 0.04));
        // The second colour is the mark here and not a backdrop, so a line with one colour still
        // gets a white question mark.
        drawQuestion(p, all, c1);
    } else if (shape == QLatin1String("qring")) {
        // Colour 0 the ring and its question mark.
        const qreal s = qMin(art.width, art.height);
        const qreal pen = qMax(1.5, s / 14.0);
        p.setPen(QPen(c0, pen));
        p.setBrush(Qt::NoBrush);
        // An inset of a full pen keeps the stroke clear of the image edge. With a short side of 28
        // the pen is 2 and the stroke covers 1 to 27.
        p.drawEllipse(all.adjusted(pen, pen, -pen, -pen));
        drawQuestion(p, all, c0);
    } else if (shape == QLatin1String("dots")) {
        // Colour 0 the dots, colour 1 an optional backdrop.
        if (blBackdrop)
            drawBackdrop(p, all, c1);
        const qreal s = qMin(art.width, art.height);
        p.setPen(Qt::NoPen);
        p.setBrush(c0);
        // In a 50 by 50 image the centres are at x 15, 25 and 35 with a radius of 3.
        for (int i = -1; i <= 1; ++i)
            p.drawEllipse(QPointF(all.center().x() + i * s * 0.2, all.center().y()), s * 0.06, s * 0.06);
    } else if (shape == QLatin1String("sheetdoc")) {
        drawSheetDoc(p, all, c0, c1);
    } else if (shape == QLatin1String("importbox")) {
        drawImportBox(p, all, c0, c1, c2);
    } else if (shape == QLatin1String("rulesample") || shape == QLatin1String("rulematchsample")) {
        drawRuleSample(p, all, shape == QLatin1String("rulematchsample"));
    } else {
        // Nothing has been painted at this point, so drawArt can go on to offer the shape to the
        // next set.
        return false;
    }
    return true;
}

// Tests its own shapes first, then offers the name to drawPanelArt, drawFormArt and drawWebArt in
// turn until one returns true. A name used in two sets is therefore drawn by the earlier one.
// There is no return value: an unknown name is reported on stderr and main goes on with the
// transparent image.
void drawArt(QPainter &p, const Art &art)
{
    const QRectF all(0, 0, art.width, art.height);
    const qreal s = qMin(art.width, art.height);
    const QColor c0 = colourAt(art, 0, QColor("#637CFF"));
    const QColor c1 = colourAt(art, 1, Qt::white);
    const QColor c2 = colourAt(art, 2, Qt::white);
    const QString &shape = art.shape;
    if (shape == QLatin1String("cross")) {
        // Close glyph, optionally on a round backdrop (colour 2).
        if (art.colours.size() > 1) {
            p.setPen(Qt::NoPen);
            p.setBrush(c1);
            p.drawEllipse(all.adjusted(s * 0.1, s * 0.1, -s * 0.1, -s * 0.1));
        }
        // Leaves the middle 32 percent for the glyph: in 50 by 50 the cross spans 17 to 33 with a
        // line of 3.125. The lower limit of 1.5 keeps small icons legible.
        drawCross(p, all.adjusted(s * 0.34, s * 0.34, -s * 0.34, -s * 0.34), c0, qMax(1.5, s / 16.0));
    } else if (shape == QLatin1String("tickbadge") || shape == QLatin1String("bangbadge")
               || shape == QLatin1String("crossbadge")) {
        p.setPen(Qt::NoPen);
        p.setBrush(c0);
        const QRectF disc = all.adjusted(s * 0.04, s * 0.04, -s * 0.04, -s * 0.04);
        p.drawEllipse(disc);
        const qreal w = qMax(1.5, s / 11.0);
        if (shape == QLatin1String("tickbadge"))
            drawTick(p, disc, c1, w);
        else if (shape == QLatin1String("bangbadge"))
            drawBang(p, disc, c1, w);
        else
            drawCross(p, disc.adjusted(s * 0.3, s * 0.3, -s * 0.3, -s * 0.3), c1, w);
    } else if (shape == QLatin1String("checkbox") || shape == QLatin1String("checkboxticked")) {
        // Colour 0 border, colour 1 fill, colour 2 tick.
        p.setPen(QPen(c0, 1));
        p.setBrush(c1);
        // With an inset of 1.5 the one-pixel border covers exactly the second pixel from the edge;
        // on whole coordinates antialiasing would spread it over two.
        p.drawRoundedRect(all.adjusted(1.5, 1.5, -1.5, -1.5), s * 0.15, s * 0.15);
        if (shape == QLatin1String("checkboxticked"))
            drawTick(p, all, c2, qMax(1.5, s / 9.0));
    } else if (shape == QLatin1String("radio") || shape == QLatin1String("radiodot")) {
        p.setPen(QPen(c0, 1));
        p.setBrush(c1);
        p.drawEllipse(all.adjusted(1.5, 1.5, -1.5, -1.5));
        if (shape == QLatin1String("radiodot")) {
            // Drops the border pen, which would otherwise put a ring of colour 0 around the dot.
            p.setPen(Qt::NoPen);
            p.setBrush(c2);
            p.drawEllipse(all.center(), s * 0.22, s * 0.22);
        }
    } else if (shape == QLatin1String("button")) {
        // Asks for the count because the fallback of c1 would give a button without a border
        // colour a white line.
        p.setPen(art.colours.size() > 1 ? QPen(c1, 1) : QPen(Qt::NoPen));
        p.setBrush(c0);
        p.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    } else if (shape == QLatin1String("labelbutton")) {
        // Button face that carries its word (the form gives such buttons no text):
        // colour 0 fill, colour 1 border, colour 2 text.
        p.setPen(QPen(c1, 1));
        p.setBrush(c0);
        p.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(qRound(art.height * 0.5));
        p.setFont(font);
        p.setPen(c2);
        // The text is empty when the line ends with the shape, and then only the face is drawn.
        p.drawText(all, Qt::AlignCenter, art.text);
    } else if (shape == QLatin1String("bubble")) {
        // Rounded box with a pointer at the top left.
        const qreal tip = qMin<qreal>(10, art.height / 6.0);
        QPainterPath path;
        path.addRoundedRect(QRectF(1, tip, art.width - 2, art.height - tip - 1), 6, 6);
        QPolygonF arrow;
        // At a height of 60 the points are (20,11), (30,0.5) and (40,11). The base lies one pixel
        // inside the box, so both shapes overlap before simplified() merges them and the border
        // follows the joint outline.
        arrow << QPointF(20, tip + 1) << QPointF(20 + tip, 0.5) << QPointF(20 + 2 * tip, tip + 1);
        path.addPolygon(arrow);
        path = path.simplified();
        p.setPen(QPen(c1, 1));
        p.setBrush(c0);
        p.drawPath(path);
    } else if (shape == QLatin1String("bubbledown")) {
        // Rounded box with a pointer at the bottom centre, for tips shown above their button.
        const qreal tip = qMin<qreal>(10, art.height / 6.0);
        const qreal mid = art.width / 2.0;
        QPainterPath path;
        // Mirrors the bubble above: at a height of 60 the box ends at 49, the pointer's base is at
        // 48 and its tip at 59.5, half a pixel from the edge to leave room for the border.
        path.addRoundedRect(QRectF(1, 1, art.width - 2, art.height - tip - 2), 6, 6);
        QPolygonF arrow;
        arrow << QPointF(mid - tip, art.height - tip - 2) << QPointF(mid, art.height - 0.5)
              << QPointF(mid + tip, art.height - tip - 2);
        path.addPolygon(arrow);
        path = path.simplified();
        p.setPen(QPen(c1, 1));
        p.setBrush(c0);
        p.drawPath(path);
    } else if (shape == QLatin1String("star")) {
        p.setPen(Qt::NoPen);
        p.setBrush(c0);
        p.drawPolygon(starPolygon(all.adjusted(s * 0.05, s * 0.05, -s * 0.05, -s * 0.05)));
    } else if (shape == QLatin1String("panel")) {
        // Card with a soft band at the top: colour 0 body, colour 1 band.
        p.setPen(Qt::NoPen);
        p.setBrush(c0);
        p.drawRoundedRect(all, 12, 12);
        QLinearGradient band(0, 0, 0, art.height);
        band.setColorAt(0, c1);
        // The band has faded into the body colour at 60 percent of the height and keeps it from
        // there down, so it shows no lower edge.
        band.setColorAt(0.6, c0);
        p.setBrush(band);
        p.drawRoundedRect(all, 12, 12);
    } else if (shape == QLatin1String("resultcard")) {
        // Result picture: card, band, and a badge (colour 2 decides tick or cross).
        // The card fills the picture: the dialog lays it over its whole card
        // widget and places its close button and texts on it.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(all, 8, 8);
        QLinearGradient band(0, 0, 0, art.height * 0.55);
        band.setColorAt(0, c1);
        band.setColorAt(1, Qt::white);
        p.setBrush(band);
        // Covers the upper 55 percent, the same length as the gradient. It is already white where
        // it ends, so its rounded lower corners vanish on the white card.
        p.drawRoundedRect(all.adjusted(0, 0, 0, -art.height * 0.45), 8, 8);
        const qreal r = art.height * 0.12;
        // At a height of 100 the radius is 12 and the disc runs from y 14 to 38, centred across
        // the width.
        const QRectF disc(art.width / 2.0 - r, art.height * 0.2 - r / 2, 2 * r, 2 * r);
        p.setBrush(c0);
        p.drawEllipse(disc);
        // Colour 2 is a switch and is never painted: pure red gives the cross, and another colour
        // or none gives the tick.
        if (art.colours.size() > 2 && c2 == QColor(Qt::red))
            drawCross(p, disc.adjusted(r * 0.6, r * 0.6, -r * 0.6, -r * 0.6), Qt::white, r / 5);
        else
            drawTick(p, disc, Qt::white, r / 5);
    } else if (shape == QLatin1String("doc")) {
        // Sheet with a folded corner and three rows.
        QPainterPath path;
        const QRectF page = all.adjusted(s * 0.15, s * 0.05, -s * 0.15, -s * 0.05);
        const qreal fold = page.width() * 0.35;
        path.moveTo(page.topLeft());
        path.lineTo(page.right() - fold, page.top());
        path.lineTo(page.right(), page.top() + fold);
        path.lineTo(page.bottomRight());
        path.lineTo(page.bottomLeft());
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(c0);
        p.drawPath(path);
        p.setPen(QPen(c1, qMax(1.0, s / 14.0)));
        for (int i = 0; i < 3; ++i) {
            // Rows at 45, 61 and 77 percent of the page height. The fold is a share of the page
            // width, so a page much wider than high would bring it down to them.
            const qreal y = page.top() + page.height() * (0.45 + i * 0.16);
            p.drawLine(QPointF(page.left() + page.width() * 0.2, y), QPointF(page.right() - page.width() * 0.2, y));
        }
    } else if (!drawPanelArt(p, art, all) && !drawFormArt(p, art.width, art.height, shape, art.text)
               && !drawWebArt(p, art.width, art.height, shape, art.colours)) {
        // Reached only after all three other sets have returned false.
        std::fprintf(stderr, "unknown shape %s for %s\n", qPrintable(shape), qPrintable(art.path));
    }
}

} // namespace

// Works through the table line by line and stops at the first failure, leaving the images written
// so far in place. Exit codes are 2 for wrong arguments, 1 for a bad line or a file that cannot be
// read or written, and 0 when the table is done.
int main(int argc, char *argv[])
{
    // Comes before the argument check because Qt removes the options it knows, such as -platform,
    // from argc and argv. Drawing text needs it as well.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: drawart <artwork.txt> <theme folder>\n");
        return 2;
    }
    QFile table(QString::fromLocal8Bit(argv[1]));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QTextStream in(&table);
    int drawn = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Extra spaces may line up the columns, but a space always separates, so neither a path
        // nor a button's word can contain one.
        QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 4) {
            std::fprintf(stderr, "bad line: %s\n", qPrintable(line));
            return 1;
        }
        Art art;
        art.path = fields.at(0);
        art.width = fields.at(1).toInt();
        art.height = fields.at(2).toInt();
        art.shape = fields.at(3);
        // Must run before the colour loop: takeLast removes the word, which would otherwise be
        // read as a colour. From "a.png 80 30 labelbutton white gray black OK" it takes OK and
        // leaves three colours. The size test keeps the shape name itself from being taken.
        if ((art.shape == QLatin1String("labelbutton") || isFormArtShape(art.shape)) && fields.size() > 4)
            art.text = fields.takeLast();
        for (int i = 4; i < fields.size(); ++i)
            art.colours << QColor(fields.at(i));
        const QString target = out.filePath(art.path);
        // Saving does not create folders, so a path with a new subfolder needs this first. An
        // existing folder is left as it is.
        QDir().mkpath(QFileInfo(target).absolutePath());
        // The animation is written by its own function, so it skips the painter and the PNG step
        // and has to count itself.
        if (art.shape == QLatin1String("loadinggif")) {
            if (!writeLoadingGif(target, art.width, art.height, colourAt(art, 0, Qt::black))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
                return 1;
            }
            ++drawn;
            continue;
        }
        QImage image(art.width, art.height, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and most shapes leave corners or more unpainted.
        // drawFormArt's shadow picture also relies on the painter's device being a QImage.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawArt(painter, art);
        // Painting has to be finished before the image is replaced or saved.
        painter.end();
        // Applies to large pictures only, judged by their area; smaller ones keep full colour with
        // alpha.
        if (art.width * art.height >= kPoolConversionPixels)
            image = toPaletteImage(image);
        if (!image.save(target, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
            return 1;
        }
        ++drawn;
    }
    std::printf("drawn=%d\n", drawn);
    return 0;
}
