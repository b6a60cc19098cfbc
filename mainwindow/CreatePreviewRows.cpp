/*
 * Prepares what the creation table shows before a run: the target folder, the names the run is
 * expected to give, and which earlier outcomes no longer apply. Cells are read from the model and
 * changed only through a batch applied at the end. createTargets is taken before a change, and
 * pendMovedCreateRows takes it again afterwards and compares the two by row index. A renumbering
 * by showCreateNextRun also changes PathRole, so between those two snapshots it counts as a moved
 * target.
 */
#include "CreatePreviewRows.h"

#include "CFileRowBatch.h"
#include "CFileTable.h"
#include "CQFileTableApplier.h"
#include "ClashForecast.h"
#include "ClashNames.h"
#include "FileCreator.h"
#include "FileTableLayout.h"
#include "FileTableRows.h"
#include "NextRunRows.h"
#include "OperParamStore.h"
#include "OutputFolderText.h"

#include <QFileInfo>

QString createFolderText(const CreateOperParam &stRec)
{
    return locationText(QFileInfo(OutputFolderText::runFolder(stRec.createDir)).absoluteFilePath());
}

FileInfo createScratchEntry(const CreateOperParam &stRec)
{
    FileInfo stInfo;
    stInfo.isDir = stRec.createType == EmCreateType::Folder;
    stInfo.completeBaseName = stRec.name.newText;
    // For a name such as "a.b" the complete base name stays "a.b", while baseName ends at the
    // first dot and gives "a".
    stInfo.baseName = QFileInfo(stRec.name.newText).baseName();
    stInfo.suffix = stInfo.completeSuffix = stRec.createExtensions.value(stRec.createType);
    return stInfo;
}

void showCreateNextRun(const CFileTable &stTable)
{
    using namespace FileTableLayout;
    CQFileRowStore *lpModel = stTable.model();
    auto *lpRec = dynamic_cast<CreateOperParam *>(&stTable.record());
    if (!lpModel || !lpRec)
        return;
    QString szFolder, szExt;
    {
        // createFolderText takes no lock itself, so it is held here for both reads. The copies let
        // it go before the rows are walked.
        const CRecordLock locker(*lpRec);
        szFolder = createFolderText(*lpRec);
        szExt = lpRec->createExtensions.value(lpRec->createType);
    }
    const int nRows = lpModel->rowCount();
    // Nothing moves away: each row only takes its target, as a copy does, in a
    // folder that holds what earlier runs and the user put there.
    CClashForecast stForecast(EmSaveAsType::Copy, FileCreator::numbersClashes(stTable.jobSettings()), nRows);
    stForecast.addFolderEntries(szFolder);
    // Every target is registered before the first outcome is asked for, so this pass cannot be
    // merged with the next one.
    for (int i = 0; i < nRows; ++i) {
        if (lpModel->hasCell(i, Create::Name))
            stForecast.addTarget(QString(), szFolder, lpModel->text(i, Create::Name));
    }
    CFileRowBatch stBatch;
    for (int i = 0; i < nRows; ++i) {
        if (!lpModel->hasCell(i, Create::Name) || !lpModel->hasCell(i, Create::Status))
            continue;
        const QString szName = lpModel->text(i, Create::Name);
        const CClashForecast::Outcome stNext =
            stForecast.row(QString(), QString(), lpModel->value(i, Create::Name, FolderRole).toBool(), szFolder,
                           szName, lpModel->value(i, Create::Name, NewBaseNameRole).toString(), szExt);
        // The shown name and PathRole change together, or the row would point to a path other than
        // the one it displays.
        if (stNext.outcome == CClashForecast::EmOutcome::Renumbered && stNext.name != szName) {
            stBatch.append({i, Create::Name, Qt::DisplayRole, stNext.name});
            stBatch.append({i, Create::Name, PathRole, joinFolder(szFolder, stNext.name)});
        }
        if (lpModel->value(i, Create::Status, NextRunRole).toString() != stNext.text)
            stBatch.append({i, Create::Status, NextRunRole, stNext.text});
    }
    CQFileTableApplier::of(lpModel)->apply(stBatch);
}

QStringList createTargets(const CQFileRowStore &stModel)
{
    using namespace FileTableLayout;
    QStringList stTargets;
    stTargets.reserve(stModel.rowCount());
    for (int i = 0; i < stModel.rowCount(); ++i) {
        const bool blName = stModel.hasCell(i, Create::Name);
        const bool blDir = blName && stModel.value(i, Create::Name, FolderRole).toBool();
        // A row without a name cell still adds an empty entry, which keeps list index and row
        // number equal.
        stTargets << (blName ? stModel.value(i, Create::Name, PathRole).toString() + (blDir ? "/" : "") : QString());
    }
    return stTargets;
}

void pendMovedCreateRows(CQFileRowStore &stModel, const QStringList &stWas)
{
    using namespace FileTableLayout;
    const QStringList stNow = createTargets(stModel);
    CFileRowBatch stBatch;
    for (int i = 0; i < stNow.size(); ++i) {
        // value(i) is empty past the end of stWas, so an added row that has a path differs and
        // turns pending.
        if (stModel.hasCell(i, Create::Status) && stModel.value(i, Create::Status, StatusRole).toInt() != StatusPending
            && stNow.at(i) != stWas.value(i))
            NextRunRows::appendPending(stBatch, i, Create::Status);
    }
    CQFileTableApplier::of(&stModel)->apply(stBatch);
}
