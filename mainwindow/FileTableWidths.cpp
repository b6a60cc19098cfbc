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

QVector<int> designedWidths(EmBusinessType emBusinessType, int nFitWidth)
{
    QVector<int> stWidths;
    switch (emBusinessType) {
    case BusinessRenameFile: case BusinessRenameDir: stWidths = {200, 200, 160, 135}; break;
    case BusinessFileTime: case BusinessDirTime: stWidths = {220, 180, 180, 135}; break;
    case BusinessExtractFile: case BusinessExtractDir: stWidths = {170, 170, 100, 100, 135}; break;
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
    return stWidths;
}

QVector<int> widthsFor(EmBusinessType emBusinessType, int nFitWidth, const QMap<int, int> &stUserWidths)
{
    const QVector<int> stDesigned = designedWidths(emBusinessType, nFitWidth);
    // The columns the user sized keep their widths while the others can give
    // way; only then do they shrink too, into what the others leave.
    QVector<int> stOthers, stUsers;
    for (int c = 0; c < stDesigned.size(); ++c) {
        if (stUserWidths.contains(c))
            stUsers << qMax(kMinimumSection, stUserWidths.value(c));
        else
            stOthers << stDesigned[c];
    }
    const int nRoom = nFitWidth - operationWidth(emBusinessType);
    const QVector<int> stOthersFitted =
        fitted(stOthers, nRoom - std::accumulate(stUsers.cbegin(), stUsers.cend(), 0), 0);
    const QVector<int> stUsersFitted =
        fitted(stUsers, nRoom - std::accumulate(stOthersFitted.cbegin(), stOthersFitted.cend(), 0), 0);
    QVector<int> stWidths;
    int nOther = 0, nUser = 0;
    for (int c = 0; c < stDesigned.size(); ++c)
        stWidths << (stUserWidths.contains(c) ? stUsersFitted[nUser++] : stOthersFitted[nOther++]);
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
