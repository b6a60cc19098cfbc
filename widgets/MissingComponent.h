#pragma once

#include <QString>

// Tells the user that a component the program cannot run without is missing,
// in an application-modal message box without owner and with an OK button (on
// standard error when there is no GUI), then ends the process with nExitCode.
[[noreturn]] void endForMissingComponent(const QString &szTitle, const QString &szText, int nExitCode);
