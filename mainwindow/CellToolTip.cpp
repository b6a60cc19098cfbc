/*
 * Breaks a cell's text into short lines and works out the rectangle of the tooltip that shows
 * them. The line count found while wrapping sets the height.
 */
#include "CellToolTip.h"

#include <QFontMetrics>

namespace {
const int kMaxChars = 256;
const int kLineWidth = 160;
const int kTipWidth = 205;
const int kLineHeight = 25;
const int kPadding = 18;
}

CCellToolTipText wrapCellToolTipText(const QString &szText, const QFontMetrics &stMetrics)
{
    CCellToolTipText stResult;
    QString szLine;
    for (const QChar ch : szText.left(kMaxChars)) {
        // Measured before the character is added: a line at 158 pixels still takes a 10 pixel one
        // and ends near 168.
        if (stMetrics.horizontalAdvance(szLine) > kLineWidth) {
            stResult.szText += szLine + QLatin1Char('\n');
            szLine.clear();
            ++stResult.nLines;
        }
        szLine += ch;
    }
    stResult.szText += szLine;
    return stResult;
}

QRect cellToolTipGeometry(const QPoint &stCursor, int nScreenWidth, int nLines, bool blAboveHoverRow, int nRowHeight)
{
    int nDx = 0;
    // Keeps the left edge on the screen: at x 50 the shift is 155, so the tooltip starts at 0.
    if (stCursor.x() > 0 && stCursor.x() < kTipWidth)
        nDx = kTipWidth - stCursor.x();
    else if (nScreenWidth + stCursor.x() < kTipWidth)
        nDx = kTipWidth - nScreenWidth - stCursor.x();
    const int nHeight = nLines * kLineHeight + kPadding;
    const int nX = stCursor.x() + nDx - kTipWidth;
    if (blAboveHoverRow)
        return QRect(nX, stCursor.y() - nLines * kLineHeight - nRowHeight - kPadding, kTipWidth, nHeight);
    return QRect(nX, stCursor.y() - nLines * kLineHeight - kPadding, kTipWidth - 3, nHeight);
}
