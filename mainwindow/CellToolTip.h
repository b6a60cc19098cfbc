#pragma once

#include <QRect>
#include <QString>

class QFontMetrics;

// The full-text tooltip of a file-table cell whose text does not fit its column.

struct CCellToolTipText
{
    QString szText;
    int nLines = 1;
};

// At most the first 256 characters, broken into lines: a character that comes
// when the line already measures more than 160 pixels begins a new one.
CCellToolTipText wrapCellToolTipText(const QString &szText, const QFontMetrics &stMetrics);

// Where the tooltip stands for a cursor at stCursor (global) on a screen
// nScreenWidth wide: above the cursor, 25 pixels per line plus 18; when the
// cursor's row lies above the row where the hover began, also above that row
// (nRowHeight).
QRect cellToolTipGeometry(const QPoint &stCursor, int nScreenWidth, int nLines, bool blAboveHoverRow, int nRowHeight);
