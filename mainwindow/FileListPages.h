#pragma once

#include "RuleCodes.h"

// Pages of the window's file-list stack (divFileList).
namespace FileListPages {

// The empty page of a business type: files 0 (types 1, 3, 5), folders 1
// (types 2, 4, 6), creation 2 (type 7).
int emptyPage(EmBusinessType emBusinessType);

} // namespace FileListPages
