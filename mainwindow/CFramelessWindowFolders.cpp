#include "CFramelessWindow.h"

#include "FilePickers.h"
#include "FileTableLayout.h"
#include "FolderShowing.h"
#include "OperParamStore.h"
#include "OutputFolders.h"
#include "ui_CFramelessWindow.h"

#include <QFileInfo>

// The output folders of the rename, extraction and creation types, their
// open buttons, and the creation template.

namespace {
void setFolder(OperParam &stRec, QString OperParam::*pField, const QString &szFolder)
{
    const CRecordLock locker(stRec);
    stRec.*pField = szFolder;
}

void setExportFolder(ExtractOperParam &stRec, const QString &szFolder)
{
    const CRecordLock locker(stRec);
    stRec.exportDir = szFolder;
}
}

void CFramelessWindow::initOutputFolderButtons()
{
    const struct {
        QPushButton *lpButton;
        QLabel *lpLabel;
    } stButtons[] = {{ui->btnOpenSaveToDir, ui->labelSaveToDir},
                     {ui->btnOpenExtractOutputDir, ui->labelExtractFileNameOutputDir},
                     {ui->btnOpenCreateFileOutputDir, ui->labelCreateFileOutputDir}};
    for (const auto &stButton : stButtons) {
        QLabel *lpLabel = stButton.lpLabel;
        connect(stButton.lpButton, &QPushButton::clicked, this, [this, lpLabel] {
            const QString szPath = lpLabel->toolTip();
            if (szPath.isEmpty())
                return;
            // The folder is made again when it went since it was chosen, as a run
            // makes it: in a folder others may write, whatever they put under its
            // name is never taken for it.
            FolderShowing::openFolder(makeShownFolder(szPath, operParamStore().autoCreateDir), folderNotShownTip());
        });
    }
}

QString CFramelessWindow::pickOutputFolder(const QLabel *lpLabel)
{
    const QStringList stChosen =
        getExistingDirectoriesNative(this, false, QString(), nearestExistingFolder(lpLabel->toolTip()));
    return stChosen.isEmpty() ? QString() : stChosen.first();
}

void CFramelessWindow::selectSaveToDir()
{
    const QString szFolder = pickOutputFolder(ui->labelSaveToDir);
    if (szFolder.isEmpty())
        return;
    // The rename types share one output folder.
    setFolder(renameFileParam(), &OperParam::saveToDir, szFolder);
    setFolder(renameDirParam(), &OperParam::saveToDir, szFolder);
    refreshOperationBar();
    refreshNextRun(NextRunRows::EmChange::OutputFolder);
}

void CFramelessWindow::selectExtractNameDstDir()
{
    const QString szFolder = pickOutputFolder(ui->labelExtractFileNameOutputDir);
    if (szFolder.isEmpty())
        return;
    // Both extraction types write into one folder.
    setExportFolder(extractFileNameParam(), szFolder);
    setExportFolder(extractDirNameParam(), szFolder);
    refreshPanels();
}

void CFramelessWindow::selectCreateFileDstDir()
{
    const QString szFolder = pickOutputFolder(ui->labelCreateFileOutputDir);
    if (szFolder.isEmpty())
        return;
    CreateOperParam &rec = createFileParam();
    {
        const CRecordLock locker(rec);
        rec.createDir = szFolder;
    }
    refreshPanels();
    updateCreatePreview(false);
}

void CFramelessWindow::selectCreateFileTemplateFile()
{
    CreateOperParam &rec = createFileParam();
    EmCreateType emType = EmCreateType::None;
    QString szTemplate;
    {
        const CRecordLock locker(rec);
        emType = rec.createType;
        szTemplate = rec.createTemplates.value(emType);
    }
    const QString szStart = szTemplate.isEmpty() ? QString() : QFileInfo(szTemplate).absolutePath();
    const QStringList stChosen =
        getOpenFileNamesNative(this, false, QString(), szStart, createTemplateFilter(codeOf(emType)), 0);
    if (stChosen.isEmpty())
        return;
    const QFileInfo stInfo(stChosen.first());
    {
        const CRecordLock locker(rec);
        rec.createTemplates[emType] = stInfo.absoluteFilePath();
        // The created files take the template's extension, the text after its last dot.
        rec.createExtensions[emType] = stInfo.suffix();
    }
    refreshPanels();
    updateCreatePreview(false);
    // The same names made from another template are other files.
    NextRunRows::makeAllPending(*fileModel(BusinessCreateFile), FileTableLayout::Create::Status);
}
