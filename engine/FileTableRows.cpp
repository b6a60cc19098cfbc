#include "FileTableRows.h"

#include "CFileRowBatcher.h"
#include "FileInfo.h"
#include "OperParamStore.h"

#include <QDir>

namespace {
const QString kTimeFormat = QStringLiteral("yyyy/MM/dd hh:mm:ss");
constexpr int kPathRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;
constexpr int kStatusRole = Qt::UserRole;
constexpr int kRunIdRole = Qt::UserRole + 1;
constexpr int kStatusPending = 1;
}

int statusColumn(int nBusinessType)
{
    switch (nBusinessType) {
    case BusinessRenameFile: case BusinessRenameDir: case BusinessFileTime: case BusinessDirTime:
        return 3;
    case BusinessExtractFile: case BusinessExtractDir:
        return 4;
    case BusinessCreateFile:
        return 2;
    default:
        return -1;
    }
}

QString locationText(const QString &szAbsolutePath)
{
    QString szText = QDir::toNativeSeparators(szAbsolutePath);
    if (!szText.endsWith(QDir::separator()))
        szText += QDir::separator();
    return szText;
}

void writeEntryRow(CFileRowBatcher &stBatcher, int nBusinessType, int nRow, const FileInfo &stInfo,
                   quint32 nRunId)
{
    const int nStatus = statusColumn(nBusinessType);
    if (nBusinessType < BusinessRenameFile || nBusinessType > BusinessExtractDir)
        return;
    stBatcher.setCell(nRow, 0, Qt::DisplayRole, stInfo.fileName);
    stBatcher.setCell(nRow, 0, kPathRole, stInfo.absoluteFilePath);
    stBatcher.setCell(nRow, 0, kFolderRole, stInfo.isDir);
    switch (nBusinessType) {
    case BusinessRenameFile: case BusinessRenameDir:
        stBatcher.setCell(nRow, 1, Qt::DisplayRole, stInfo.newName);
        stBatcher.setCell(nRow, 2, Qt::DisplayRole, locationText(stInfo.absolutePath));
        break;
    case BusinessFileTime: case BusinessDirTime:
        stBatcher.setCell(nRow, 1, Qt::UserRole, stInfo.birthTime);
        stBatcher.setCell(nRow, 2, Qt::UserRole, stInfo.lastModified);
        break;
    default:
        stBatcher.setCell(nRow, 1, Qt::DisplayRole, QDir::toNativeSeparators(stInfo.absoluteFilePath));
        stBatcher.setCell(nRow, 2, Qt::DisplayRole, stInfo.birthTime.toString(kTimeFormat));
        stBatcher.setCell(nRow, 3, Qt::DisplayRole, stInfo.lastModified.toString(kTimeFormat));
        break;
    }
    stBatcher.setCell(nRow, nStatus, kStatusRole, kStatusPending);
    stBatcher.setCell(nRow, nStatus, kRunIdRole, nRunId);
    stBatcher.endRow();
}

void writeStatusCell(CFileRowBatcher &stBatcher, int nBusinessType, int nRow, int nStatus, quint32 nRunId,
                     const QString &szText)
{
    const int nColumn = statusColumn(nBusinessType);
    stBatcher.setCell(nRow, nColumn, kStatusRole, nStatus);
    stBatcher.setCell(nRow, nColumn, kRunIdRole, nRunId);
    stBatcher.setCell(nRow, nColumn, Qt::DisplayRole, szText);
    stBatcher.endRow();
}
