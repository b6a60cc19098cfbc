#pragma once

#include "RuleCodes.h"

#include <QString>

struct OperParam;

// Steps of starting and ending a run that do not need the window.

// Why a run of emBusinessType with the rules of stRec cannot start, as the text
// of its warning; empty when it can.
QString runInputProblem(EmBusinessType emBusinessType, const OperParam &stRec);

// A run takes the next run id (nDelta 1); one that did nothing gives it back
// (-1), so every row reads as before. The time types' two edit stamps move with it.
void stepRunId(OperParam &stRec, int nDelta);

// Whether a batch is left to undo.
bool hasUndo(OperParam &stRec);
