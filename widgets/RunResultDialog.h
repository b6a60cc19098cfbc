#pragma once

#include "IFileRevealer.h"

#include <QString>

#include <functional>

class CQDlgRunResult;
class QWidget;

// The result dialog of a finished name-extraction or file-creation run: which
// one, its texts, and what its accepting button does.
namespace RunResultDialog {

enum class EmOutcome { Nothing, Incomplete, Complete };
enum class EmRun { ExtractNames, CreateFiles };

// Nothing when no row was processed; Incomplete when the run stopped early or
// every processed row failed; Complete otherwise.
EmOutcome outcome(int nProcessed, int nTotal, int nFailed);

// "成功%1个，失败%2个" when a row failed, else empty.
QString detailText(int nProcessed, int nFailed);

// What a run stopped by the user did: how many of its entries were done and that
// the rest were left; empty when the run went through.
QString stoppedText(int nProcessed, int nTotal);

// What an export stopped by the user wrote: how many of its names the file
// holds, the first ones of the list; empty when the export went through.
QString exportStoppedText(int nWritten, int nProcessed, int nTotal);

// Shows the dialog without blocking and returns it, or null when nothing was
// processed. szTarget is the written export file (extraction) or the folder of
// the new files (creation). Result 1 of the success dialog shows szTarget in the
// file manager (fnNotShown is told the folder when that fails), of the failure
// dialog calls fnOnlineService; the dialog deletes itself once finished.
// szAdvice, when given, tells what the user can do about failures of their
// own making: the failure dialog of a run that went through says it instead
// of offering the customer service, and so does an export the user stopped:
// the stop was theirs, and the file holds what was written before it.
CQDlgRunResult *show(EmRun emRun, QWidget *lpParent, int nProcessed, int nTotal, int nFailed,
                     const QString &szTarget, const QString &szAdvice,
                     const std::function<void()> &fnOnlineService, const IFileRevealer::NotShown &fnNotShown = {});

} // namespace RunResultDialog
