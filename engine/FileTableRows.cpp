/*
 * Turns file entries and row outcomes into table cells, handed to a CFileRowBatcher. A row is
 * first written in full with a pending status; its outcome later overwrites the same status cell,
 * found through statusColumn in both cases. No state is kept here between calls, so the caller
 * supplies the row number and run id each time.
 */
#include "FileTableRows.h"

#include "CFileRowBatcher.h"
#include "FileInfo.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"

#include <QDateTime>
#include <QDir>

using namespace FileTableLayout;

QString tableTimeText(const QDateTime &stTime)
{
    // Without an AM/PM marker hh runs from 00 to 23, so 3 pm gives 15 and the text order holds
    // across noon.
    return stTime.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

QString locationText(const QString &szAbsolutePath)
{
    QString szText = QDir::toNativeSeparators(szAbsolutePath);
    // A root already ends in a separator and must not get a second: on Windows "C:/" stays "C:\"
    // while "C:/a" becomes "C:\a\".
    if (!szText.endsWith(QDir::separator()))
        szText += QDir::separator();
    return szText;
}

void writeEntryRow(CFileRowBatcher &stBatcher, EmBusinessType emBusinessType, int nRow, const FileInfo &stInfo,
                   quint32 nRunId)
{
    const int nStatus = statusColumn(emBusinessType);
    // Leaving here also skips endRow, so a type outside the range closes no row in the batch.
    if (emBusinessType < BusinessRenameFile || emBusinessType > BusinessExtractDir)
        return;
    // Column 0 holds the name and path in every table.
    stBatcher.setCell(nRow, 0, Qt::DisplayRole, stInfo.fileName);
    stBatcher.setCell(nRow, 0, PathRole, stInfo.absoluteFilePath);
    stBatcher.setCell(nRow, 0, FolderRole, stInfo.isDir);
    switch (emBusinessType) {
    case BusinessRenameFile: case BusinessRenameDir:
        stBatcher.setCell(nRow, Rename::NewName, Qt::DisplayRole, stInfo.newName);
        stBatcher.setCell(nRow, Rename::Location, Qt::DisplayRole, locationText(stInfo.absolutePath));
        break;
    case BusinessFileTime: case BusinessDirTime:
        // These cells take the QDateTime itself under ShownTimeRole, whereas the extract tables
        // below store finished text.
        stBatcher.setCell(nRow, Time::Created, ShownTimeRole, stInfo.birthTime);
        stBatcher.setCell(nRow, Time::Modified, ShownTimeRole, stInfo.lastModified);
        break;
    default:
        stBatcher.setCell(nRow, Extract::Location, Qt::DisplayRole, QDir::toNativeSeparators(stInfo.absoluteFilePath));
        stBatcher.setCell(nRow, Extract::Created, Qt::DisplayRole, tableTimeText(stInfo.birthTime));
        stBatcher.setCell(nRow, Extract::Modified, Qt::DisplayRole, tableTimeText(stInfo.lastModified));
        break;
    }
    stBatcher.setCell(nRow, nStatus, StatusRole, StatusPending);
    stBatcher.setCell(nRow, nStatus, RunIdRole, nRunId);
    stBatcher.endRow();
}

CFileRowCells statusCells(EmBusinessType emBusinessType, int nStatus, quint32 nRunId, const QString &szText)
{
    const int nColumn = statusColumn(emBusinessType);
    // All three cells share one column and differ only by role, so status, run id and text change
    // together.
    return {{nColumn, StatusRole, nStatus}, {nColumn, RunIdRole, nRunId}, {nColumn, Qt::DisplayRole, szText}};
}

void writeStatusCell(CFileRowBatcher &stBatcher, EmBusinessType emBusinessType, int nRow, int nStatus, quint32 nRunId,
                     const QString &szText)
{
    stBatcher.writeRun(nRow, 1, statusCells(emBusinessType, nStatus, nRunId, szText));
}
