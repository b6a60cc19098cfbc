#pragma once

#include <QString>

// What the command answers on its own, before anything of the program starts:
// no window, no single-instance check, no hand-over to a running instance.
enum class EmCommandLineInfo {
    None,
    Help,    // -h, --help
    Version, // --version
};

// Whether the command line asks for the help or the version; an argument
// anywhere counts, the help before the version. A path of that name reaches
// the program as "./--help" or absolute, as the file managers give it.
EmCommandLineInfo commandLineInfo(int argc, char **argv);

// The help: what the command takes, and its exit codes (as README and the
// manual page give them), in the program's language.
QString commandLineHelp();
QString commandLineVersion();

// Prints the help or the version on the standard output; the exit code (0, or
// 1 when the output could not be written). Needs no application object.
int answerCommandLineInfo(EmCommandLineInfo emInfo, int argc, char **argv);
