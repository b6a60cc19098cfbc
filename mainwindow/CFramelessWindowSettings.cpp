#include "CFramelessWindow.h"

#include "OperParamStore.h"

// The settings file, the common settings, the settings reset and context-menu tasks.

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

void CFramelessWindow::resetSetting() {}

void CFramelessWindow::rightMenuTask(int, QStringList) {}
