#pragma once

#include <QString>

// The product-named sub-folder that outputs go into when the automatic
// sub-folder is on.

// Its name: the window's translation of "Tolvane".
QString productFolderName();

// szDir's sub-folder szName, as an absolute, clean path without a trailing separator.
QString productSubFolder(const QString &szDir, const QString &szName = productFolderName());
