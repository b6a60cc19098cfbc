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
QVector<int> designedWidths(EmBusinessType emBusinessType, int nFitWidth);

// The widths for a view nFitWidth wide: each column at its designed width, or
// at the width the user gave it (stUserWidths, by column). Where they and the
// operation column do not fit, they shrink in proportion (each down to the
// minimum section) so that every column shows without a scroll bar, the
// columns the user sized only once the others are at the minimum; where they
// fit, they are these widths, never wider. Of the user's columns, nHeld (the
// one sized last) gives way last of all. The same widths whether the view got
// there by growing or by narrowing.
QVector<int> widthsFor(EmBusinessType emBusinessType, int nFitWidth, const QMap<int, int> &stUserWidths = {},
                       int nHeld = -1);

// stWidths shrunk in proportion (each down to the minimum section) so that
// they leave nLastWidth of nFitWidth to the last column; unchanged when they
// already do.
QVector<int> fitted(const QVector<int> &stWidths, int nFitWidth, int nLastWidth);

} // namespace FileTableWidths
