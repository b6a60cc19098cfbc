#pragma once

#include <QString>

// nFiles empty files in folders of 500, two levels deep under szRoot, names
// partly Chinese; false when one cannot be made.
bool makeGatherTree(const QString &szRoot, int nFiles);
