#pragma once

#include <QString>

// Files of the rename benchmarks: round chRound of N files named by their round
// letter and a six-digit number ("a000042.txt"), all in one folder.
QString benchEntryPath(const QString &szDir, char chRound, int i);

enum class RawPass {
    RenameOnly,
    // Each rename followed by a statx(2) of the new path asking what the worker
    // asks of a renamed entry: the least a run that proves what it left can do.
    RenameThenStat,
};

// Seconds for one pass of bare rename(2) calls from round chFrom to round chTo on
// already encoded paths, the physical peer the benchmarks compare with; -1 when a
// rename fails. Prints the processor time of the pass's threads.
double rawRenamePass(const QString &szDir, int nCount, char chFrom, char chTo,
                     RawPass emPass = RawPass::RenameOnly);
