/*
 * Sets up the window's background work in one pass. For each kind of work, initWorkers() makes a
 * worker, a progress widget, a timer and a CWorkerProgress that binds the three, then connects the
 * worker's result signals to the window's slots. The watches see no worker types: counterOf() and
 * actionOf() turn member functions into plain callables for them. The four watches share one
 * busyGate, while the workers belong to a list of the process and the window only borrows them.
 */
#include "CFramelessWindow.h"

#include "CFocusBeforeClick.h"
#include "CInputHold.h"
#include "CWorkerProgress.h"
#include "CircleProgressDialog.h"
#include "FileCreator.h"
#include "FileInfoOperator.h"
#include "FileInfoParser.h"
#include "ProgressDialog.h"
#include "RuleFileInfoParser.h"
#include "ui_CFramelessWindow.h"

#include <QTimer>
#include <memory>
#include <vector>

// The four workers, their progress widgets and poll timers, and what is
// connected to what.

namespace {
// The workers outlive every window: a window only stops their threads, and
// the process ends them when it exits.
std::vector<std::unique_ptr<CQWorkerObject>> &processWorkers()
{
    static std::vector<std::unique_ptr<CQWorkerObject>> s_workers;
    return s_workers;
}

// T must derive from CQWorkerObject, the type the list owns. The pointer returned is borrowed:
// deleting the worker or giving it a parent would end it a second time when the list is destroyed.
template <typename T>
T *makeProcessWorker()
{
    auto *lpWorker = new T();
    processWorkers().emplace_back(lpWorker);
    return lpWorker;
}

// The callable keeps the bare worker pointer, which is enough because the list of the process
// holds the worker longer than a window holds its watch.
template <typename T>
CWorkerProgress::Counter counterOf(T *lpWorker, int (T::*pfnCounter)() const)
{
    return [lpWorker, pfnCounter] { return (lpWorker->*pfnCounter)(); };
}

template <typename T>
CWorkerProgress::Action actionOf(T *lpWorker, void (T::*pfnAction)())
{
    return [lpWorker, pfnAction] { (lpWorker->*pfnAction)(); };
}
}

// Needs ui to be built, as it connects its buttons. To be called once per window: a second call
// would connect the buttons again, and one click would then run its slot twice.
void CFramelessWindow::initWorkers()
{
    // Goes before the connects: a queued signal can carry a type such as QList<FileInfo> only once
    // Qt knows it by name.
    registerFileInfoMetaTypes();
    inputHold = new CInputHold(this);
    focusBeforeClick = new CFocusBeforeClick(this);

    // Connects by SIGNAL and SLOT text are matched at run time, so a renamed slot still compiles
    // and shows up only as a warning and a dead button.
    connect(ui->btnStartOperation, SIGNAL(clicked()), this, SLOT(prepareOperation()));
    connect(ui->btnUndo, SIGNAL(clicked()), this, SLOT(prepareUndoOperation()));
    connect(ui->btnClearFileList, SIGNAL(clicked()), this, SLOT(prepareClearAllFiles()));

    fileInfoParser = makeProcessWorker<FileInfoParser>();
    fileInfoParser->enableParse();
    parseBusyDialog = new CircleProgressDialog();
    parseTimer = new QTimer(this);
    // After the widget, timer and gate come the work done so far, the work in all, and the action
    // that turns the worker off. Swapping the two counters would still compile, as they have the
    // same type.
    parseWatch = new CWorkerProgress(parseBusyDialog, parseTimer, &busyGate,
                                     counterOf(fileInfoParser, &FileInfoParser::parsedCount),
                                     counterOf(fileInfoParser, &FileInfoParser::totalCount),
                                     actionOf(fileInfoParser, &FileInfoParser::disableParse), this);
    connect(fileInfoParser, SIGNAL(finished(QList<FileInfo>)), this, SLOT(importFinished(QList<FileInfo>)));

    fileInfoOperator = makeProcessWorker<FileInfoOperator>();
    fileInfoOperator->enableOperation();
    operationProgressDialog = new ProgressDialog(this);
    operationTimer = new QTimer(this);
    operationWatch = new CWorkerProgress(operationProgressDialog, operationTimer, &busyGate,
                                         counterOf(fileInfoOperator, &FileInfoOperator::processedCount),
                                         counterOf(fileInfoOperator, &FileInfoOperator::totalCount),
                                         actionOf(fileInfoOperator, &FileInfoOperator::disableOperation), this);
    // Both undo signals end in one slot, which tells a rename from a time change by the store's
    // businessType; that must therefore still be the undone run's type when the signal arrives.
    const struct {
        const char *szSignal;
        const char *szSlot;
    } stOperatorResults[] = {
        {SIGNAL(renameFinished(QString)), SLOT(renameFinished(QString))},
        {SIGNAL(undoFinished()), SLOT(undoOperationFinished())},
        {SIGNAL(changeFileAttrFinished()), SLOT(changeFileAttrFinished())},
        {SIGNAL(undoChangeFileAttrFinished()), SLOT(undoOperationFinished())},
        {SIGNAL(extractNameFinished(QString)), SLOT(extractNameFinished(QString))},
    };
    for (const auto &stResult : stOperatorResults)
        connect(fileInfoOperator, stResult.szSignal, this, stResult.szSlot);

    ruleFileParser = makeProcessWorker<RuleFileInfoParser>();
    ruleFileParser->enableParse();
    ruleParseBusyDialog = new CircleProgressDialog();
    ruleParseTimer = new QTimer(this);
    // A local copy for the lambda below, so that it holds the worker itself and not the window.
    // Rejected rows count as progress too: 90 valid and 10 invalid of 100 give 100, where the
    // valid ones alone would stop at 90.
    RuleFileInfoParser *lpRuleParser = ruleFileParser;
    ruleParseWatch = new CWorkerProgress(
        ruleParseBusyDialog, ruleParseTimer, &busyGate,
        [lpRuleParser] { return lpRuleParser->validRowCount() + lpRuleParser->invalidRowCount(); },
        counterOf(ruleFileParser, &RuleFileInfoParser::totalRowCount),
        actionOf(ruleFileParser, &RuleFileInfoParser::disableParse), this);
    connect(ruleFileParser, SIGNAL(preParseFinished(void *, int, QStringList)), this,
            SLOT(preParseRuleFileFinished(void *, int, QStringList)));
    connect(ruleFileParser, SIGNAL(finished()), this, SLOT(parseRuleFileFinished()));

    fileCreator = makeProcessWorker<FileCreator>();
    fileCreator->enableOperation();
    createProgressDialog = new ProgressDialog();
    createTimer = new QTimer(this);
    createWatch = new CWorkerProgress(createProgressDialog, createTimer, &busyGate,
                                      counterOf(fileCreator, &FileCreator::processedCount),
                                      counterOf(fileCreator, &FileCreator::totalCount),
                                      actionOf(fileCreator, &FileCreator::disableOperation), this);
    connect(fileCreator, SIGNAL(createFinished(QString)), this, SLOT(createFileFinished(QString)));
}
