#pragma once

#include "RuleCodes.h"

#include <QMap>
#include <QVector>

// Column widths of the file tables, free of any widget. The last column (the
// operation controls) is stretched over what the others leave; these are the
// widths of the columns before it.
namespace FileTableWidths {

// The narrowest a section may be (the header's minimum section size).
constexpr int kMinimumSection = 72;

// Width the last column needs to show all its controls.
int operationWidth(EmBusinessType emBusinessType);

// The business type's own widths for a view nFitWidth wide, before any fitting.
// A time column is at least nTimeWidth wide: what its cells need to show a
// date and a clock whole in the view's font on its screen (the design's
// widths were drawn for one font size and one DPI).
QVector<int> designedWidths(EmBusinessType emBusinessType, int nFitWidth, int nTimeWidth = 0);

// The widths for a view nFitWidth wide: each column at its designed width, or
// at the width the user gave it (stUserWidths, by column). Where they and the
// operation column do not fit, they shrink in proportion (each down to the
// minimum section) so that every column shows without a scroll bar, the time
// columns only once the others of the design are at the minimum, the columns
// the user sized only once all those are; where they
// fit, they are these widths, never wider. Of the user's columns, nHeld (the
// one sized last) gives way last of all. The same widths whether the view got
// there by growing or by narrowing. nTimeWidth as for designedWidths.
QVector<int> widthsFor(EmBusinessType emBusinessType, int nFitWidth, const QMap<int, int> &stUserWidths = {},
                       int nHeld = -1, int nTimeWidth = 0);

// stWidths shrunk in proportion (each down to the minimum section) so that
// they leave nLastWidth of nFitWidth to the last column; unchanged when they
// already do.
QVector<int> fitted(const QVector<int> &stWidths, int nFitWidth, int nLastWidth);

} // namespace FileTableWidths
