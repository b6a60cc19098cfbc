#pragma once

#include "CFileRowBatch.h"

#include <QString>
#include <QVector>

#include <functional>

class CFileTable;
class CQFileRowStore;
struct FileInfo;

// The rows of a rename table as the next run will take them, written after
// every change of their new names (the preview, an edit, a run, an undo) and of
// what decides the run's targets (the way to rename, the output folder, the
// automatic renumbering): each row's new-name cell shows the name the run will
// give (numbered on a clash when renumbering is on), its status cell what the
// run will meet at the target (CClashForecast, which reads the output folder of
// a move or copy). A row a run has just reached shows what that run did: the
// name it gave, or tried. The outcome of an earlier run stays beside a name
// that has not changed since; a row whose name changes reads as pending again,
// and so shows what the next run will do. A new way to rename or output folder
// moves the targets: every row the next run takes reads as pending.
namespace NextRunRows {

// What changed since the rows were last shown.
enum class EmChange {
    Names,        // the rules or an edit: a row whose shown name changes is made pending
    Run,          // the run that set the statuses: no row is made pending, and a row it
                  // reached keeps the name it was given
    Undo,         // the undo that set the statuses: no row is made pending
    SaveMode,     // the way to rename: every row the next run takes is made pending
    OutputFolder, // every row the next run moves or copies into the output folder is made pending
};

void show(const CFileTable &stTable, EmChange emChange = EmChange::Names);

// A listed row of the table: its model and view rows, the path it lists and
// its entry in the record (null when it has none).
struct Row
{
    int model;
    int view;
    QString path;
    FileInfo *info;
};

// Names stInfo, the entry of view row nView, before its target is taken.
using NameRow = std::function<void(FileInfo &stInfo, int nView)>;

// Whether model row nRow, its status in column nStatusColumn, holds the outcome
// of the current run nRunId: it shows the name that run gave it, or tried.
bool holdsRunOutcome(const CQFileRowStore &stModel, int nRow, int nStatusColumn, quint32 nRunId);

// The status of model row nRow made pending: an earlier run's outcome no longer
// tells what the next run will do with the row. appendPending adds those writes
// to a batch; makeAllPending makes every row of a table pending, after a change
// of a rule that every row's next run follows; makeFailedPending every row a run
// failed, after a change that may let the next run through.
void makePending(CQFileRowStore &stModel, int nRow, int nStatusColumn);
void appendPending(CFileRowBatch &stBatch, int nRow, int nStatusColumn);
void makeAllPending(CQFileRowStore &stModel, int nStatusColumn);
void makeFailedPending(CQFileRowStore &stModel, int nStatusColumn);

} // namespace NextRunRows
