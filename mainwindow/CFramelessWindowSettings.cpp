#include "CFramelessWindow.h"

#include "OperParamStore.h"

// The settings file and the common settings.

void CFramelessWindow::loadCommonSettings()
{
    // The window opens on renaming files until the settings file says otherwise.
    if (operParamStore().businessType < BusinessRenameFile || operParamStore().businessType > BusinessCreateFile)
        operParamStore().businessType = BusinessRenameFile;
}

void CFramelessWindow::saveCommonSettings() {}

void CFramelessWindow::loadOperationParams() {}

void CFramelessWindow::saveOperationParams() {}

void CFramelessWindow::showCommonSettingDialog() {}
