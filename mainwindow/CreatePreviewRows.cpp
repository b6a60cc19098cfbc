#include "CreatePreviewRows.h"

#include "FileTableRows.h"
#include "OperParamStore.h"
#include "ProductFolder.h"

#include <QFileInfo>

QString createFolderText(const CreateOperParam &stRec)
{
    QString szDir = stRec.createDir;
    if (operParamStore().autoCreateDir)
        szDir = productSubFolder(szDir);
    return locationText(QFileInfo(szDir).absoluteFilePath());
}

FileInfo createScratchEntry(const CreateOperParam &stRec)
{
    FileInfo stInfo;
    stInfo.isDir = stRec.createType == EmCreateType::Folder;
    stInfo.completeBaseName = stRec.name.newText;
    stInfo.baseName = QFileInfo(stRec.name.newText).baseName();
    stInfo.suffix = stInfo.completeSuffix = stRec.createExtensions.value(stRec.createType);
    return stInfo;
}
