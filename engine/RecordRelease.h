#pragma once

#include "FileInfo.h"

#include <QHash>
#include <QSet>
#include <QString>

struct OperParam;

// Letting go of what a record holds for the rows and rule files of the window's
// tables, each under the record's mutex; workbooks are freed after it is released.

// Numbering of the record (null: none) starts again from its first number; the
// extension's too when blExtension.
void restartNumbering(OperParam *lpRec, bool blExtension = false);

// What a record let go of for its listed entries, to be freed by the caller:
// freed at once, the entries of 100,000 rows keep the window from its events
// for long.
struct CListedEntries
{
    QHash<QString, FileInfo> files;
    QSet<QString> unmatchedPaths;
};

// Forgets the listed entries with what the gathering derived from them:
// unmatched paths, longest names and running numbers. takeListedEntries hands
// back the entries and paths forgotten.
void forgetListedEntries(OperParam &stRec);
CListedEntries takeListedEntries(OperParam &stRec);

// Frees the rule workbooks of both rule types and forgets the rule files read:
// paths, rows and the name index. Sheet names and columns stay.
void releaseRuleFiles(OperParam &stRec);

// When the window whose tables listed the entries ends: the entries, their undo
// batches and the rule workbooks go with it.
void releaseWindowState(OperParam &stRec);
