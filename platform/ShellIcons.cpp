/*
 * Supplies 32-pixel pixmaps from two independent sources. The lookups by file name and for the
 * folder both go through the desktop's icon theme and give a null pixmap when it has nothing
 * fitting. The numbered icons are painted from scratch on each call and never consult the theme;
 * nothing is cached here.
 */
#include "ShellIcons.h"

#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kIconSize = 32;

// Tries the names in order, so callers put the most specific first. Empty, unknown or unrenderable
// names are passed over.
QPixmap themeIcon(const QStringList &stNames)
{
    for (const QString &szName : stNames) {
        if (szName.isEmpty() || !QIcon::hasThemeIcon(szName))
            continue;
        const QPixmap pm = QIcon::fromTheme(szName).pixmap(kIconSize, kIconSize);
        if (pm.isNull())
            continue;
        // Themes without a large size give a small one: the table wants one size.
        return pm.width() == kIconSize && pm.height() == kIconSize
            ? pm : pm.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return QPixmap();
}

QPixmap drawDocument()
{
    QPixmap pm(kIconSize, kIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    // Half coordinates centre the 1-pixel pen on whole pixels: x = 6.5 covers column 6 exactly, so
    // antialiasing does not blur the edge.
    page.moveTo(6.5, 2.5);
    page.lineTo(19.5, 2.5);
    page.lineTo(25.5, 8.5);
    page.lineTo(25.5, 29.5);
    page.lineTo(6.5, 29.5);
    page.closeSubpath();
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setBrush(QColor(225, 225, 225));
    p.drawPolygon(QPolygonF({QPointF(19.5, 2.5), QPointF(19.5, 8.5), QPointF(25.5, 8.5)}));
    p.setPen(QPen(QColor(170, 170, 170), 1));
    // Text lines at y = 13, 17, 21 and 25.
    for (int y = 13; y <= 25; y += 4)
        p.drawLine(QPointF(10, y + 0.5), QPointF(22, y + 0.5));
    return pm;
}

QPixmap drawFolder()
{
    QPixmap pm(kIconSize, kIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(196, 150, 40), 1));
    p.setBrush(QColor(240, 196, 80));
    p.drawRoundedRect(QRectF(2.5, 6.5, 12, 6), 1.5, 1.5);
    p.setBrush(QColor(252, 214, 104));
    // Painted after the tab, whose lower part (9.5 to 12.5) it must cover.
    p.drawRoundedRect(QRectF(2.5, 9.5, 27, 18), 1.5, 1.5);
    return pm;
}

} // namespace

QPixmap shellFileIcon(const QString &szName)
{
    const QMimeType stType = QMimeDatabase().mimeTypeForFile(szName, QMimeDatabase::MatchExtension);
    // An unknown extension gives the valid but meaningless default type, which counts as no icon.
    if (!stType.isValid() || stType.isDefault())
        return QPixmap();
    return themeIcon({stType.iconName(), stType.genericIconName()});
}

QPixmap shellFolderIcon()
{
    return themeIcon({QStringLiteral("folder")});
}

QPixmap builtinShellIcon(int nId)
{
    switch (nId) {
    case 1:
        return drawDocument();
    case 4:
        return drawFolder();
    default:
        return QPixmap();
    }
}
