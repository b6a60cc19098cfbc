/*
 * Builds the state an operating job starts from, in the window's table model and in the parameter
 * store's record alike, and reads the outcome back from the model. resetBusiness comes first,
 * because listEntry adds to whichever business type is current. The absolute file path ties a row
 * to its record entry: it is the key in the record and the UserRole data of column 0, which rowOf
 * searches.
 */
#include "OperatorTestSupport.h"

#include "CFramelessWindow.h"
#include "OperParamStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardItemModel>

namespace OperatorTestSupport {

void resetBusiness(CFramelessWindow &stWindow, int nBusinessType)
{
    operParamStore().businessType = nBusinessType;
    operParamStore().autoCreateDir = false;
    operParamStore().autoRename = false;
    QStandardItemModel *lpModel = stWindow.fileModel(nBusinessType);
    // Removes the rows but keeps the columns and their headers, which clear() would drop.
    lpModel->removeRows(0, lpModel->rowCount());
    OperParam *lpRec = operParamStore().param(nBusinessType);
    lpRec->files.clear();
    lpRec->undoStack.clear();
    lpRec->undoResults.clear();
    lpRec->saveAsType = 0;
    lpRec->saveToDir.clear();
    lpRec->ruleFlags = 0;
    lpRec->nameOptions = 0;
    lpRec->timeAttrFlags = 0;
    lpRec->createdTime = QDateTime();
    lpRec->modifiedTime = QDateTime();
    lpRec->accessedTime = QDateTime();
    // New rows carry run id 0, so with 1 here they read as not reached until their id is set to
    // match.
    lpRec->runId = 1;
    // Only the time attribute record has edit stamps; for other types the cast gives null.
    if (auto *lpTime = dynamic_cast<TimeAttrOperParam *>(lpRec)) {
        lpTime->createdEditStamp = 0;
        lpTime->modifiedEditStamp = 0;
    }
}

void listEntry(CFramelessWindow &stWindow, const QString &szPath, const QString &szNewName)
{
    const int nType = operParamStore().businessType;
    QStandardItemModel *lpModel = stWindow.fileModel(nType);
    OperParam *lpRec = operParamStore().param(nType);
    FileInfo info = FileInfo::fromPath(szPath);
    if (nType == BusinessRenameFile || nType == BusinessRenameDir) {
        info.newName = szNewName;
        // "a.tar.gz" has its last dot at 5 and gives "a.tar" and "gz"; ".profile" has it at 0 and
        // stays whole, with no suffix.
        const int nDot = szNewName.lastIndexOf(QLatin1Char('.'));
        info.newBaseName = nDot > 0 ? szNewName.left(nDot) : szNewName;
        info.newSuffix = nDot > 0 ? szNewName.mid(nDot + 1) : QString();
    }
    lpRec->files.insert(info.absoluteFilePath, info);

    // Read once before the first setItem, which adds the row and so raises rowCount().
    const int nRow = lpModel->rowCount();
    auto *lpName = new QStandardItem(info.fileName);
    lpName->setData(info.absoluteFilePath, Qt::UserRole);
    lpName->setData(info.isDir, Qt::UserRole + 1);
    lpModel->setItem(nRow, 0, lpName);
    if (nType == BusinessRenameFile || nType == BusinessRenameDir) {
        lpModel->setItem(nRow, 1, new QStandardItem(szNewName));
        lpModel->setItem(nRow, 2, new QStandardItem(QDir::toNativeSeparators(info.absolutePath) + QDir::separator()));
    } else {
        // The time columns carry their value under UserRole, with no text of their own.
        auto *lpCreated = new QStandardItem;
        lpCreated->setData(info.birthTime, Qt::UserRole);
        lpModel->setItem(nRow, 1, lpCreated);
        auto *lpModified = new QStandardItem;
        lpModified->setData(info.lastModified, Qt::UserRole);
        lpModel->setItem(nRow, 2, lpModified);
    }
    auto *lpStatus = new QStandardItem;
    // Column 3 holds the status under UserRole and the run id one role above, where rowStatus
    // looks for them.
    lpStatus->setData(1, Qt::UserRole);
    lpStatus->setData(0u, Qt::UserRole + 1);
    lpModel->setItem(nRow, 3, lpStatus);
}

int rowOf(const QStandardItemModel &stModel, const QString &szPath)
{
    // The comparison is exact, so szPath has to be the absolute path as listed.
    for (int i = 0; i < stModel.rowCount(); ++i) {
        if (cell(stModel, i, 0, Qt::UserRole).toString() == szPath)
            return i;
    }
    return -1;
}

QVariant cell(const QStandardItemModel &stModel, int nRow, int nColumn, int nRole)
{
    const QStandardItem *lpItem = stModel.item(nRow, nColumn);
    // A cell never set has no item; the invalid QVariant then converts to 0 or an empty string.
    return lpItem ? lpItem->data(nRole) : QVariant();
}

QString rowStatus(const QStandardItemModel &stModel, const OperParam &stRec, int nRow, int nStatusColumn)
{
    // The run id is checked before the status, as a status left by an earlier run would otherwise
    // pass for this one's: a row stamped 1 in a record at run 2 gives "-".
    if (cell(stModel, nRow, nStatusColumn, Qt::UserRole + 1).toUInt() != stRec.runId)
        return QStringLiteral("-");
    const int nStatus = cell(stModel, nRow, nStatusColumn, Qt::UserRole).toInt();
    if (nStatus == 3)
        return QStringLiteral("3:") + cell(stModel, nRow, nStatusColumn, Qt::DisplayRole).toString();
    return QString::number(nStatus);
}

} // namespace OperatorTestSupport
