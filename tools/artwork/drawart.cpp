// Draws the program's own images from artwork.txt: one line per image with
// its path under the theme folder, its size, a shape and colours. Run through
// tools/draw_artwork.sh after adding or changing a line.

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

struct Art
{
    QString path;
    int width = 0;
    int height = 0;
    QString shape;
    QList<QColor> colours;
    QString text; // the word on a labelbutton
};

QColor colourAt(const Art &art, int i, const QColor &fallback)
{
    return i < art.colours.size() ? art.colours.at(i) : fallback;
}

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

void drawCross(QPainter &p, const QRectF &box, const QColor &c, qreal w)
{
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
}

void drawBang(QPainter &p, const QRectF &box, const QColor &c, qreal w)
{
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
    const qreal x = box.center().x();
    p.drawLine(QPointF(x, box.top() + box.height() * 0.22), QPointF(x, box.top() + box.height() * 0.58));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(x, box.top() + box.height() * 0.76), w * 0.6, w * 0.6);
}

QPolygonF starPolygon(const QRectF &box)
{
    QPolygonF star;
    const QPointF c = box.center();
    const qreal outer = qMin(box.width(), box.height()) / 2.0;
    const qreal inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        const qreal a = qDegreesToRadians(-90.0 + i * 36.0);
        star << QPointF(c.x() + r * qCos(a), c.y() + r * qSin(a) + outer * 0.08);
    }
    return star;
}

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
        p.drawRoundedRect(all.adjusted(1.5, 1.5, -1.5, -1.5), s * 0.15, s * 0.15);
        if (shape == QLatin1String("checkboxticked"))
            drawTick(p, all, c2, qMax(1.5, s / 9.0));
    } else if (shape == QLatin1String("radio") || shape == QLatin1String("radiodot")) {
        p.setPen(QPen(c0, 1));
        p.setBrush(c1);
        p.drawEllipse(all.adjusted(1.5, 1.5, -1.5, -1.5));
        if (shape == QLatin1String("radiodot")) {
            p.setPen(Qt::NoPen);
            p.setBrush(c2);
            p.drawEllipse(all.center(), s * 0.22, s * 0.22);
        }
    } else if (shape == QLatin1String("button")) {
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
        p.drawText(all, Qt::AlignCenter, art.text);
    } else if (shape == QLatin1String("bubble")) {
        // Rounded box with a pointer at the top left.
        const qreal tip = qMin<qreal>(10, art.height / 6.0);
        QPainterPath path;
        path.addRoundedRect(QRectF(1, tip, art.width - 2, art.height - tip - 1), 6, 6);
        QPolygonF arrow;
        arrow << QPointF(20, tip + 1) << QPointF(20 + tip, 0.5) << QPointF(20 + 2 * tip, tip + 1);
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
        p.drawRoundedRect(all.adjusted(0, 0, 0, -art.height * 0.45), 8, 8);
        const qreal r = art.height * 0.12;
        const QRectF disc(art.width / 2.0 - r, art.height * 0.2 - r / 2, 2 * r, 2 * r);
        p.setBrush(c0);
        p.drawEllipse(disc);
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
            const qreal y = page.top() + page.height() * (0.45 + i * 0.16);
            p.drawLine(QPointF(page.left() + page.width() * 0.2, y), QPointF(page.right() - page.width() * 0.2, y));
        }
    } else {
        std::fprintf(stderr, "unknown shape %s for %s\n", qPrintable(shape), qPrintable(art.path));
    }
}

} // namespace

int main(int argc, char *argv[])
{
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
        if (art.shape == QLatin1String("labelbutton") && fields.size() > 4)
            art.text = fields.takeLast();
        for (int i = 4; i < fields.size(); ++i)
            art.colours << QColor(fields.at(i));
        QImage image(art.width, art.height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawArt(painter, art);
        painter.end();
        const QString target = out.filePath(art.path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!image.save(target, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
            return 1;
        }
        ++drawn;
    }
    std::printf("drawn=%d\n", drawn);
    return 0;
}
