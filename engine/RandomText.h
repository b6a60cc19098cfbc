#pragma once

#include <QString>

// Random numbers and texts for numbering. Thread-safe.

// Uniform in nLowest <= v < nHighest; nLowest when the range is empty.
int randomBounded(int nLowest, int nHighest);
int randomBounded(int nHighest);

// nLength random letters (each class, upper, lower and digits when allowed, equally likely).
QString randomString(int nLength, bool blDigits);
