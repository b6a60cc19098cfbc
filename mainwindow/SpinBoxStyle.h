#pragma once

#include <QString>

class QSpinBox;

// The theme style sheet of a spin box at nValue between its logical bounds: an
// arrow that would leave the bounds looks unusable.
QString spinBoxStyleFile(int nValue, int nMin, int nMax);

// The logical bounds of a spin box: its "min" and "max" properties, or its own
// range where a property does not read as an integer.
int spinBoxLogicalMin(const QSpinBox &stSpinBox);
int spinBoxLogicalMax(const QSpinBox &stSpinBox);

// A style sheet of the current theme, read whole; empty when it is missing.
QString themeStyleSheet(const QString &szFile);
