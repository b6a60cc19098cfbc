#include "CFramelessWindow.h"

#include "CQDlgCommonSetting.h"
#include "FileTableLayout.h"
#include "NextRunRows.h"
#include "OperParamStore.h"
#include "SettingsValues.h"

// The common-settings dialog: the five switches of the store, kept in memory
// and in the settings file once the user accepts.

void CFramelessWindow::showCommonSettingDialog()
{
    const OperParamStore &stStore = operParamStore();
    const EmBusinessType emBusinessType = stStore.businessType;
    auto *lpDialog = new CQDlgCommonSetting(this);
    lpDialog->setEnterRename(stStore.enterRename);
    lpDialog->setSaveOperParam(stStore.saveOperParam);
    lpDialog->setAutoCreateDir(stStore.autoCreateDir);
    lpDialog->setAutoRename(stStore.autoRename);
    lpDialog->setContextMenuItem(stStore.contextMenuItem);
    connect(lpDialog, &QDialog::finished, this,
            [this, emBusinessType, lpDialog](int nResult) { applyCommonSetting(nResult, emBusinessType, lpDialog); });
    // Modeless: the dialog registry puts the shade over the window meanwhile.
    lpDialog->show();
}

void CFramelessWindow::pendFailedRows()
{
    using namespace FileTableLayout;
    if (previewSuspended)
        return;
    for (const EmBusinessType nType : {BusinessRenameFile, BusinessRenameDir, BusinessCreateFile}) {
        const int nStatusColumn = nType == BusinessCreateFile ? int(Create::Status) : int(Rename::Status);
        if (CQFileRowStore *lpModel = fileModel(nType))
            NextRunRows::makeFailedPending(*lpModel, nStatusColumn);
    }
}

void CFramelessWindow::applyCommonSetting(int nResult, EmBusinessType emBusinessType, CQDlgCommonSetting *lpDialog)
{
    if (nResult != 0) {
        OperParamStore &stStore = operParamStore();
        const bool blOldAutoCreateDir = stStore.autoCreateDir;
        const bool blOldAutoRename = stStore.autoRename;
        stStore.enterRename = lpDialog->isEnterRename();
        stStore.saveOperParam = lpDialog->isSaveOperParam();
        stStore.autoCreateDir = lpDialog->isAutoCreateDir();
        stStore.autoRename = lpDialog->isAutoRename();
        stStore.contextMenuItem = lpDialog->isContextMenuItem();

        // The output folders shown carry the product sub-folder or lose it, by
        // the business type current when the dialog opened.
        const bool blFolderMoved = stStore.autoCreateDir != blOldAutoCreateDir;
        const bool blClashesChanged = stStore.autoRename != blOldAutoRename;
        if (blFolderMoved) {
            if (isRenameBusiness(emBusinessType))
                refreshOperationBar();
            else if (emBusinessType >= BusinessExtractFile && emBusinessType <= BusinessCreateFile)
                refreshPanels();
        }
        // A clash is now renumbered or now fails, in every task: a row a run
        // failed may go through next time; moves, copies and creations go into
        // another folder.
        if (blClashesChanged)
            pendFailedRows();
        if (emBusinessType == BusinessCreateFile && (blFolderMoved || blClashesChanged))
            updateCreatePreview(false);
        if (blFolderMoved)
            refreshNextRun(NextRunRows::EmChange::OutputFolder);
        else if (isRenameBusiness(emBusinessType) && blClashesChanged)
            refreshNextRun();
        applyContextMenuSwitch(settingsFilePath, stStore.contextMenuItem);
        // Written now as well: a session that ends without the window's teardown keeps them.
        saveAllSettings();
    }
    lpDialog->deleteLater();
}
