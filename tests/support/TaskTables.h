#pragma once

#include "RuleCodes.h"

#include <QString>

class CQFileTableView;
class CWindowFixture;

// Switches the window to a task with its page button (szPageButton) and
// waits until the task's table (szView) shows its listed rows; the creation
// task first lists the three files its rules would make in szFolder. The
// view, or null when it never showed rows.
CQFileTableView *showTaskTable(CWindowFixture &stFixture, EmBusinessType emType, const char *szPageButton,
                               const char *szView, const QString &szFolder);
