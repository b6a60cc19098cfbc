#pragma once

#include "RuleCodes.h"

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QVector>

class CNameLimits;
class QFont;
struct OperParam;

// What the file-table cells show, as plain functions of the row's values, so
// the delegate paints and the tests check the same rules.
namespace FileTableCells {

enum class EmStatusIcon { None, Finish, Notice };

struct StatusCell
{
    QString text;
    EmStatusIcon icon = EmStatusIcon::None;
    bool pending = false; // shown as "Pending" (a rename row may show its match pill instead)
};

// Whether a row's status reads as pending: status 1, or a status an earlier run
// set (nRunId is not the record's nCurrentRunId).
bool isPending(int nStatus, quint32 nRunId, quint32 nCurrentRunId);

// The status cell of a row: a status set by an earlier run, or status 1, reads
// as pending, unless szExpectedFailure tells how the next run will fail the row;
// szOwnText is the worker's own text of the cell (a successful rename row's only
// where it says more than that it succeeded: where its copy went).
StatusCell statusCell(int nStatus, quint32 nRunId, quint32 nCurrentRunId, EmBusinessType emBusinessType,
                      const QString &szOwnText, const QString &szExpectedFailure = QString());

// How the next run will fail a rename or creation row for the new name its table
// shows (szOldName: the entry's name, empty for a row yet to be made) in the folder
// szFolder it goes to: a name the program may not give, one with nothing before its
// extension or beginning with a dot, or one longer than that folder's file system
// takes (asked through lpLimits when given), as the run refuses it (newNameRefusal).
// Empty when the name will do.
QString expectedNameFailure(EmBusinessType emBusinessType, const QString &szOldName, const QString &szNewName,
                            bool blDir, const QString &szFolder = QString(), CNameLimits *lpLimits = nullptr);
// The same for a rename row of the entry at szPath, by the mode emMode of the run:
// an entry that stays where it is needs nothing done, and none of its names fails;
// a name the run takes may still meet a target taken before it (szAtTarget, what
// the status cell's NextRunRole foresees).
QString expectedRenameFailure(EmBusinessType emBusinessType, EmSaveAsType emMode, const QString &szPath,
                              const QString &szNewName, bool blDir, const QString &szFolder,
                              CNameLimits *lpLimits = nullptr, const QString &szAtTarget = QString());
// The same for a creation row: a refused name, else what the preview foresees at
// its target (szAtTarget, its status cell's NextRunRole: an earlier row's target).
QString expectedCreateFailure(const QString &szNewName, bool blDir, const QString &szFolder,
                              CNameLimits *lpLimits = nullptr, const QString &szAtTarget = QString());
// How the next run will fail a time row of the entry at szPath: a path longer than
// the system takes, or a creation time dtCreation (null: none is set) that the entry,
// whose creation time is dtPresentCreation, cannot be given on this system.
QString expectedTimeFailure(const QString &szPath, const QDateTime &dtCreation = QDateTime(),
                            const QDateTime &dtPresentCreation = QDateTime());

// The time a time cell shows: the typed time while its edit stamp is the
// record's current one, else the rule's time when the rule sets it, else the
// file's own time (null when there is none; the time the next run gives, null
// when it leaves that time, for a null fileTime).
QDateTime shownTime(const QDateTime &typedTime, const QVariant &typedStamp, int nCurrentStamp,
                    bool blRuleSetsTime, const QDateTime &ruleTime, const QDateTime &fileTime);
// The text of a time cell.
QString timeText(const QDateTime &time);

// Whether the cells of column nColumn of emBusinessType's table show times.
bool isTimeColumn(EmBusinessType emBusinessType, int nColumn);

// The text laid out at nWidth pixels in that font, its lines joined by U+2028:
// broken anywhere (inside words too), or with blAnywhere false only where
// words end, so that a time breaks between its date and its clock, never
// inside a number (a word longer than the line stays whole).
QString wrapText(const QString &szText, int nWidth, const QFont &font, bool blAnywhere = true);
// The text as a cell of nLines lines shows it: wrapped as wrapText does, and
// where it needs more lines, cut in the middle so that its start and its end
// both show (a folder's numbered "(1)", a name's extension).
QString fittedText(const QString &szText, int nWidth, int nLines, const QFont &font, bool blAnywhere = true);
// Pixels a cell of column nColumn keeps free beside its text, its icon aside:
// the name, and the rename tables' new name and location, leave room at the
// right; every cell keeps at least kAlwaysMargin.
constexpr int kAlwaysMargin = 5;
int textMargin(EmBusinessType emBusinessType, int nColumn);

// Key into the rule file's name index: the entry's name without its last extension.
QString matchKey(const QString &szFileName);

// Controls of the operation column, as stored in its hovered-control role.
enum EmControl : int { ControlNone = 0, ControlDelete = 1, ControlDragHandle = 2, ControlOpenDir = 3 };
constexpr int kControlSize = 30;

struct ControlRect
{
    EmControl control;
    QRect rect;
};
// The controls of a business type's operation cell, left to right, in the cell rectangle.
QVector<ControlRect> operationControls(EmBusinessType emBusinessType, const QRect &cell);
// The control at a point of the cell, ControlNone for none.
EmControl controlAt(EmBusinessType emBusinessType, const QRect &cell, const QPoint &pos);
// Tooltip of a control, empty for none.
QString controlToolTip(EmControl emControl);

// Whether a pending rename row shows its match pill: the import setting is
// chosen, the record matches by name and its by-name rule book is open.
bool showsMatchPill(const OperParam &record, bool blImportSetting);

} // namespace FileTableCells
