#include "FileTableWidths.h"

#include "FileTableCells.h"

#include <QRect>
#include <numeric>

namespace FileTableWidths {

int operationWidth(EmBusinessType emBusinessType)
{
    const QVector<FileTableCells::ControlRect> stControls =
        FileTableCells::operationControls(emBusinessType, QRect(0, 0, 0, FileTableCells::kControlSize));
    const int nControls = stControls.isEmpty() ? 0 : stControls.last().rect.right() + 1;
    return qMax(kMinimumSection, nControls);
}

QVector<int> designedWidths(EmBusinessType emBusinessType, int nFitWidth, int nTimeWidth)
{
    QVector<int> stWidths;
    switch (emBusinessType) {
    case BusinessRenameFile: case BusinessRenameDir: stWidths = {200, 200, 160, 135}; break;
    case BusinessFileTime: case BusinessDirTime: stWidths = {220, 180, 180, 135}; break;
    // The name before its location: a narrow window cuts a name short where
    // the location, a path, loses only part of its folders.
    case BusinessExtractFile: case BusinessExtractDir: stWidths = {210, 130, 100, 100, 135}; break;
    case BusinessCreateFile: {
        // The name and path share the width; the status takes what is left
        // beside the operation column's tenth.
        const int nWide = qMax(277, int(nFitWidth * 0.35));
        const int nLast = qMax(70, int(nFitWidth * 0.1));
        stWidths = {nWide, nWide, qMax(136, nFitWidth - 2 * nWide - nLast)};
        break;
    }
    case BusinessNone: break;
    }
    for (int c = 0; c < stWidths.size(); ++c)
        if (FileTableCells::isTimeColumn(emBusinessType, c))
            stWidths[c] = qMax(stWidths[c], nTimeWidth);
    return stWidths;
}

QVector<int> widthsFor(EmBusinessType emBusinessType, int nFitWidth, const QMap<int, int> &stUserWidths, int nHeld,
                       int nTimeWidth)
{
    const QVector<int> stDesigned = designedWidths(emBusinessType, nFitWidth, nTimeWidth);
    // The order in which the columns give way: those at their designed widths
    // first, the times among them after the others (a time cut short reads as
    // another time), then those the user sized, the one sized last at the very
    // end; each group shrinks only into what the others leave.
    constexpr int kGroups = 4;
    const auto groupOf = [&](int c) {
        if (!stUserWidths.contains(c))
            return FileTableCells::isTimeColumn(emBusinessType, c) ? 1 : 0;
        return c == nHeld ? 3 : 2;
    };
    QVector<int> stWidths;
    for (int c = 0; c < stDesigned.size(); ++c)
        stWidths << (stUserWidths.contains(c) ? qMax(kMinimumSection, stUserWidths.value(c)) : stDesigned[c]);
    const int nRoom = nFitWidth - operationWidth(emBusinessType);
    // A time designed wider than it needs (one line where two would do) gives
    // that part first, before any name is cut.
    const int nTimeFloor = qMax(kMinimumSection, nTimeWidth);
    int nOver = std::accumulate(stWidths.cbegin(), stWidths.cend(), 0) - nRoom;
    for (int c = 0; c < stWidths.size() && nOver > 0; ++c) {
        if (groupOf(c) != 1 || stWidths[c] <= nTimeFloor)
            continue;
        const int nGiven = qMin(nOver, stWidths[c] - nTimeFloor);
        stWidths[c] -= nGiven;
        nOver -= nGiven;
    }
    for (int g = 0; g < kGroups; ++g) {
        QVector<int> stGroup;
        int nOthers = 0;
        for (int c = 0; c < stWidths.size(); ++c) {
            if (groupOf(c) == g)
                stGroup << stWidths[c];
            else
                nOthers += stWidths[c];
        }
        const QVector<int> stFitted = fitted(stGroup, nRoom - nOthers, 0);
        for (int c = 0, i = 0; c < stWidths.size(); ++c)
            if (groupOf(c) == g)
                stWidths[c] = stFitted[i++];
    }
    return stWidths;
}

QVector<int> fitted(const QVector<int> &stWidths, int nFitWidth, int nLastWidth)
{
    const int nRoom = nFitWidth - nLastWidth;
    const int nTotal = std::accumulate(stWidths.cbegin(), stWidths.cend(), 0);
    if (nTotal <= nRoom || stWidths.isEmpty())
        return stWidths;
    // Columns already at the minimum stay there; the others share what is
    // left in proportion to their widths, the rounding going to the first.
    QVector<int> stFitted = stWidths;
    QVector<bool> stFixed(stWidths.size(), false);
    for (bool blChanged = true; blChanged;) {
        blChanged = false;
        int nFree = nRoom, nShared = 0;
        for (int c = 0; c < stWidths.size(); ++c) {
            if (stFixed[c])
                nFree -= kMinimumSection;
            else
                nShared += stWidths[c];
        }
        if (nShared <= 0)
            break;
        int nGiven = 0, nFirst = -1;
        for (int c = 0; c < stWidths.size(); ++c) {
            if (stFixed[c]) {
                stFitted[c] = kMinimumSection;
                continue;
            }
            stFitted[c] = int(qint64(stWidths[c]) * qMax(0, nFree) / nShared);
            if (stFitted[c] < kMinimumSection) {
                stFixed[c] = true;
                blChanged = true;
            }
            nGiven += stFitted[c];
            if (nFirst < 0)
                nFirst = c;
        }
        if (!blChanged && nFirst >= 0)
            stFitted[nFirst] += qMax(0, nFree) - nGiven;
    }
    for (int &nWidth : stFitted)
        nWidth = qMax(kMinimumSection, nWidth);
    return stFitted;
}

} // namespace FileTableWidths
