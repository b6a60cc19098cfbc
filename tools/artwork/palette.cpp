/*
 * Reduces an image to indexed colour: it counts how often each ARGB value occurs, picks a table
 * from those values, then writes each pixel as the index of its nearest table entry. The nearest
 * entry is searched once per distinct colour and kept in a hash, so the pixel loop only looks it
 * up.
 */
#include "palette.h"

#include <QHash>
#include <QVector>

#include <algorithm>
#include <climits>

namespace {

struct Use
{
    QRgb colour = 0;
    qint64 count = 0;
};

// Squared distance over four channels, alpha included; the largest value, 4 * 255 * 255 = 260100,
// fits an int.
int distance(QRgb a, QRgb b)
{
    const int r = qRed(a) - qRed(b);
    const int g = qGreen(a) - qGreen(b);
    const int bl = qBlue(a) - qBlue(b);
    const int al = qAlpha(a) - qAlpha(b);
    return r * r + g * g + bl * bl + al * al;
}

// Needs at least one entry, the most used first, as it seeds the table. stNearest holds each
// colour's distance to its closest table entry and is lowered after each pick, which saves
// comparing with the whole table again.
QVector<QRgb> chooseTable(const QVector<Use> &stUses)
{
    QVector<QRgb> stTable{stUses.first().colour};
    QVector<int> stNearest(stUses.size());
    for (int i = 0; i < stUses.size(); ++i)
        stNearest[i] = distance(stUses[i].colour, stTable.first());
    while (stTable.size() < 256) {
        int nBest = -1;
        qint64 nBestScore = 0;
        for (int i = 0; i < stUses.size(); ++i) {
            // Distance 100 used 50 times scores 5000 and beats distance 4000 used once.
            const qint64 nScore = qint64(stNearest[i]) * stUses[i].count;
            if (nScore > nBestScore) {
                nBestScore = nScore;
                nBest = i;
            }
        }
        // No score above zero: every colour is in the table already.
        if (nBest < 0)
            break;
        stTable.append(stUses[nBest].colour);
        for (int i = 0; i < stUses.size(); ++i)
            stNearest[i] = std::min(stNearest[i], distance(stUses[i].colour, stUses[nBest].colour));
    }
    return stTable;
}

} // namespace

QImage toPaletteImage(const QImage &stImage)
{
    const QImage stSource = stImage.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, qint64> stCounts;
    for (int y = 0; y < stSource.height(); ++y) {
        const auto *lpLine = reinterpret_cast<const QRgb *>(stSource.constScanLine(y));
        for (int x = 0; x < stSource.width(); ++x)
            ++stCounts[lpLine[x]];
    }
    if (stCounts.isEmpty())
        return stImage;
    QVector<Use> stUses;
    for (auto it = stCounts.cbegin(); it != stCounts.cend(); ++it)
        stUses.append({it.key(), it.value()});
    // Most used first; equal counts by colour, so that a redraw gives the same file.
    std::sort(stUses.begin(), stUses.end(), [](const Use &a, const Use &b) {
        return a.count != b.count ? a.count > b.count : a.colour < b.colour;
    });
    const QVector<QRgb> stTable = chooseTable(stUses);
    QHash<QRgb, uchar> stIndex;
    for (const Use &stUse : stUses) {
        int nBest = 0;
        int nBestDistance = INT_MAX;
        for (int k = 0; k < stTable.size(); ++k) {
            const int nDistance = distance(stUse.colour, stTable[k]);
            if (nDistance < nBestDistance) {
                nBestDistance = nDistance;
                nBest = k;
            }
        }
        // The table ends at 256 entries, so the index fits a byte.
        stIndex.insert(stUse.colour, static_cast<uchar>(nBest));
    }
    QImage stResult(stSource.size(), QImage::Format_Indexed8);
    stResult.setColorTable(stTable);
    for (int y = 0; y < stSource.height(); ++y) {
        const auto *lpLine = reinterpret_cast<const QRgb *>(stSource.constScanLine(y));
        uchar *lpOut = stResult.scanLine(y);
        for (int x = 0; x < stSource.width(); ++x)
            lpOut[x] = stIndex.value(lpLine[x]);
    }
    return stResult;
}
