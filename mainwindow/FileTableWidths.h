#pragma once

#include "RuleCodes.h"

#include <QVector>

// Column widths of the file tables, free of any widget. The last column (the
// operation controls) is stretched over what the others leave; these are the
// widths of the columns before it.
namespace FileTableWidths {

// The narrowest a section may be (the header's minimum section size).
constexpr int kMinimumSection = 72;

// Width the last column needs to show all its controls.
int operationWidth(EmBusinessType emBusinessType);

// The business type's own widths for a view nFitWidth wide. Where they and the
// operation column do not fit, they shrink in proportion (each down to the
// minimum section) so that every column shows without a scroll bar.
QVector<int> defaultWidths(EmBusinessType emBusinessType, int nFitWidth);

// stWidths shrunk in proportion (each down to the minimum section) so that
// they leave nLastWidth of nFitWidth to the last column; unchanged when they
// already do.
QVector<int> fitted(const QVector<int> &stWidths, int nFitWidth, int nLastWidth);

} // namespace FileTableWidths
