#pragma once

#include "RuleCodes.h"

// Whether a key press on the main window starts a run: Return or Enter on a
// renaming type with rows listed, the Enter switch on, and no in-cell edit
// that ended just before (its Return belongs to the editor).
bool enterStartsOperation(int nKey, EmBusinessType emBusinessType, bool blCellEditEnded, bool blEnterRename, int nRows);
