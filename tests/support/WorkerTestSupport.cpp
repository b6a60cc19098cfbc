/*
 * Takes the window's part in worker tests: it hangs row stores on the tables of operParamStore(),
 * lists entries in them and reads the results back as short texts and numbers. Rows and the
 * record's files are two separate stores, so listEntry() writes both and resetTable() empties
 * both. A row's status counts only when the run id stored beside it is the run's own, which is how
 * rowStatus() and rowStatuses() tell fresh results from old ones. A CTestTables has to exist
 * before entries are listed, as listEntry() uses the table's model unchecked.
 */
#include "WorkerTestSupport.h"

#include "CFileTable.h"
#include "FileTableLayout.h"
#include "FileTableRows.h"
#include "OperParamStore.h"
#include "RecordRelease.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace WorkerTestSupport {

// Slots of m_models are indexed by the enum value itself. A value that is not in kBusinessTypes
// leaves its slot null, so model() and proxy() must not be asked for it.
CTestTables::CTestTables()
{
    for (const EmBusinessType nType : kBusinessTypes) {
        auto lpModels = std::make_unique<Models>();
        const QStringList stHeaders = FileTableLayout::headerKeys(nType);
        lpModels->model.setColumnCount(stHeaders.size());
        for (int c = 0; c < stHeaders.size(); ++c)
            lpModels->model.setHeaderData(c, Qt::Horizontal, stHeaders.at(c));
        lpModels->proxy.setSourceModel(&lpModels->model);
        // With dynamic sorting on, a cell written during a run could move its row in the proxy
        // while a test is looking at it.
        lpModels->proxy.setDynamicSortFilter(false);
        CFileTable &stTable = *operParamStore().table(nType);
        stTable.setModels(&lpModels->model, &lpModels->proxy);
        stTable.setRuleCheckModel(EmRuleType::ByOrder, &lpModels->ruleChecks[size_t(EmRuleType::ByOrder)]);
        stTable.setRuleCheckModel(EmRuleType::ByMatch, &lpModels->ruleChecks[size_t(EmRuleType::ByMatch)]);
        // The table already holds plain pointers into these models. Moving the unique_ptr leaves
        // the heap object where it is, so they stay valid.
        m_models[size_t(nType)] = std::move(lpModels);
    }
}

CTestTables::~CTestTables() = default;

CFileTable &CTestTables::table(EmBusinessType emBusinessType) const
{
    return *operParamStore().table(emBusinessType);
}

CQFileRowStore &CTestTables::model(EmBusinessType emBusinessType) const
{
    return m_models[size_t(emBusinessType)]->model;
}

QSortFilterProxyModel &CTestTables::proxy(EmBusinessType emBusinessType) const
{
    return m_models[size_t(emBusinessType)]->proxy;
}

void resetTable(CFileTable &stTable)
{
    // Both switches belong to the store, so resetting one table clears them for the others as
    // well.
    operParamStore().autoCreateDir = false;
    operParamStore().autoRename = false;
    if (CQFileRowStore *lpModel = stTable.model())
        lpModel->removeRows(0, lpModel->rowCount());
    OperParam &rec = stTable.record();
    const CRecordLock locker(rec);
    rec.files.clear();
    rec.undoStack.clear();
    rec.undoResults.clear();
    rec.saveAsType = EmSaveAsType::InPlace;
    rec.saveToDir.clear();
    rec.ruleFlags = RuleFlags();
    rec.name.options = TextOptions();
    rec.timeAttrFlags = TimeAttrs();
    rec.createdTime = QDateTime();
    rec.modifiedTime = QDateTime();
    rec.accessedTime = QDateTime();
    rec.runId = 1;
    // The record's dynamic type decides: for a record without edit stamps the cast gives null and
    // the step is skipped.
    if (auto *lpTime = dynamic_cast<TimeAttrOperParam *>(&rec)) {
        lpTime->createdEditStamp = 0;
        lpTime->modifiedEditStamp = 0;
    }
}

void resetGatheredState(OperParam &stRec)
{
    forgetListedEntries(stRec);
}

int listedCount(OperParam &stRec)
{
    const CRecordLock locker(stRec);
    return stRec.files.size();
}

// The leading :: below selects the global function of the same name; an unqualified call would
// find this one too.
void releaseRuleFiles(OperParam &stRec)
{
    ::releaseRuleFiles(stRec);
    const CRecordLock locker(stRec);
    stRec.unmatchedPaths.clear();
    stRec.ruleFileType = EmRuleType::ByOrder;
}

// A count of 3 gives f01.txt, f02.txt and f03.txt, all with the same new name. The two-digit
// padding keeps name order equal to listing order up to 99 files.
QStringList listNumberedFiles(CFileTable &stTable, const QString &szDir, int nCount, const QString &szNewName)
{
    QStringList stPaths;
    for (int i = 1; i <= nCount; ++i) {
        const QString szPath = QDir(szDir).filePath(QString::asprintf("f%02d.txt", i));
        TestFiles::write(szPath, "x");
        listEntry(stTable, szPath, szNewName);
        stPaths.append(szPath);
    }
    return stPaths;
}

// Taking the abstract model lets it read a proxy as well, where top to bottom means the proxy's
// order.
QStringList columnTexts(const QAbstractItemModel &stModel, int nColumn)
{
    QStringList stTexts;
    for (int i = 0; i < stModel.rowCount(); ++i)
        stTexts.append(stModel.index(i, nColumn).data().toString());
    return stTexts;
}

// Does not look for an earlier listing of szPath: a second call adds another row, and rowOf() then
// finds the first.
void listEntry(CFileTable &stTable, const QString &szPath, const QString &szNewName)
{
    using namespace FileTableLayout;
    const EmBusinessType nType = stTable.businessType();
    const bool blRename = isRenameBusiness(nType);
    CQFileRowStore *lpModel = stTable.model();
    FileInfo info = FileInfo::fromPath(szPath);
    if (blRename) {
        info.newName = szNewName;
        // "a.tar.gz" splits into "a.tar" and "gz". In ".profile" the dot is at index 0, so the
        // whole name is the base and the suffix stays empty.
        const int nDot = szNewName.lastIndexOf(QLatin1Char('.'));
        info.newBaseName = nDot > 0 ? szNewName.left(nDot) : szNewName;
        info.newSuffix = nDot > 0 ? szNewName.mid(nDot + 1) : QString();
    }
    {
        const CRecordLock locker(stTable.record());
        stTable.record().files.insert(info.absoluteFilePath, info);
    }

    // The count before the insertion is the index of the new row, which all the writes below rely
    // on.
    const int nRow = lpModel->rowCount();
    lpModel->insertRows(nRow, 1);
    lpModel->setValue(nRow, 0, info.fileName);
    lpModel->setValue(nRow, 0, info.absoluteFilePath, PathRole);
    lpModel->setValue(nRow, 0, info.isDir, FolderRole);
    if (blRename) {
        lpModel->setValue(nRow, Rename::NewName, szNewName);
        lpModel->setValue(nRow, Rename::Location, QDir::toNativeSeparators(info.absolutePath) + QDir::separator());
    } else {
        // The extraction tables show the whole path and the times as texts.
        const bool blExtract = nType == BusinessExtractFile || nType == BusinessExtractDir;
        if (blExtract) {
            lpModel->setValue(nRow, Extract::Location, QDir::toNativeSeparators(info.absoluteFilePath));
            lpModel->setValue(nRow, Extract::Created, tableTimeText(info.birthTime));
            lpModel->setValue(nRow, Extract::Modified, tableTimeText(info.lastModified));
        } else {
            // These tables keep the time value itself under its own role, not a finished text as
            // the extraction tables do.
            lpModel->setValue(nRow, Time::Created, info.birthTime, ShownTimeRole);
            lpModel->setValue(nRow, Time::Modified, info.lastModified, ShownTimeRole);
        }
    }
    // Run id 0 differs from the 1 that resetTable() gives the record, so rowStatus() answers "-"
    // until a run has stamped the row.
    lpModel->setValue(nRow, stTable.statusColumn(), int(StatusPending), StatusRole);
    lpModel->setValue(nRow, stTable.statusColumn(), 0u, RunIdRole);
}

// Takes no record lock, so it belongs before the request that starts the worker.
void numberedCustomName(OperParam &stRec, const QString &szName)
{
    stRec.ruleFlags = EmRuleFlag::NameRule | EmRuleFlag::NameNumbering;
    // Starting from a fresh value drops what an earlier test row left in the name rules; only the
    // fields set below differ from the defaults.
    stRec.name = NamePartRules();
    stRec.name.ruleKind = EmRuleKind::NewText;
    stRec.name.newText = szName;
    stRec.name.numType = EmNumType::Decimal;
    stRec.name.numPlacement = EmNumPlacement::Add;
    stRec.name.numPos = EmNumPos::After;
    stRec.name.numStart = 1;
    stRec.name.numStep = 1;
    stRec.name.numCurrent = kNoNumber;
}

bool createTree(const QString &szRoot, const QStringList &stEntries)
{
    for (const QString &szEntry : stEntries) {
        // For "link -> a.txt" the arrow is at 4, so the name is the first 4 characters and the
        // target starts at 8. The target is not joined to szRoot: a relative one resolves from the
        // link's own folder.
        const int nArrow = szEntry.indexOf(QLatin1String(" -> "));
        if (nArrow > 0) {
            if (!QFile::link(szEntry.mid(nArrow + 4), QDir(szRoot).filePath(szEntry.left(nArrow))))
                return false;
            continue;
        }
        const QString szPath = QDir(szRoot).filePath(szEntry);
        if (szEntry.endsWith('/')) {
            if (!QDir().mkpath(szPath))
                return false;
            continue;
        }
        // Makes missing parent folders, so "a/b/c.txt" needs no entries for "a/" and "a/b/". If
        // this fails, the write below fails and reports it.
        QDir().mkpath(QFileInfo(szPath).absolutePath());
        if (!TestFiles::write(szPath, szEntry.toUtf8()))
            return false;
    }
    return true;
}

// QDir::filePath() returns an absolute path unchanged, so only relative ones end up under szRoot.
QStringList underRoot(const QString &szRoot, const QStringList &stRelative)
{
    QStringList stPaths;
    for (const QString &szPath : stRelative)
        stPaths.append(QDir(szRoot).filePath(szPath));
    return stPaths;
}

QStringList modelPaths(const CQFileRowStore &stModel)
{
    QStringList stPaths;
    for (int r = 0; r < stModel.rowCount(); ++r)
        stPaths.append(stModel.index(r, 0).data(FileTableLayout::PathRole).toString());
    return stPaths;
}

int rowOf(const CQFileRowStore &stModel, const QString &szPath)
{
    for (int i = 0; i < stModel.rowCount(); ++i) {
        if (cell(stModel, i, 0, FileTableLayout::PathRole).toString() == szPath)
            return i;
    }
    return -1;
}

QVariant cell(const CQFileRowStore &stModel, int nRow, int nColumn, int nRole)
{
    return stModel.value(nRow, nColumn, nRole);
}

QString rowStatus(const CFileTable &stTable, int nRow)
{
    using namespace FileTableLayout;
    const CQFileRowStore &stModel = *stTable.model();
    const int nColumn = stTable.statusColumn();
    quint32 nRunId = 0;
    {
        // Only the run id is read under the lock; the cells belong to the row store and are read
        // after it is released.
        const CRecordLock locker(stTable.record());
        nRunId = stTable.record().runId;
    }
    if (cell(stModel, nRow, nColumn, RunIdRole).toUInt() != nRunId)
        return QStringLiteral("-");
    const int nStatus = cell(stModel, nRow, nColumn, StatusRole).toInt();
    if (nStatus == StatusFailure || nStatus == StatusUnchanged)
        return QString::number(nStatus) + QLatin1Char(':') + cell(stModel, nRow, nColumn, Qt::DisplayRole).toString();
    return QString::number(nStatus);
}

QList<int> rowStatuses(const CQFileRowStore &stModel, int nStatusColumn, quint32 nRunId)
{
    using namespace FileTableLayout;
    QList<int> stStatuses;
    for (int i = 0; i < stModel.rowCount(); ++i) {
        // Asking hasCell() first makes a missing cell pending whatever nRunId is, 0 included.
        const bool blThisRun = stModel.hasCell(i, nStatusColumn)
                               && stModel.value(i, nStatusColumn, RunIdRole).toUInt() == nRunId;
        stStatuses.append(blThisRun ? stModel.value(i, nStatusColumn, StatusRole).toInt() : int(StatusPending));
    }
    return stStatuses;
}

void takeOverRecord(OperParam &stRec)
{
    // The locker looks unused, but taking and releasing the lock is all this function is for.
    const CRecordLock locker(stRec);
}

void takeOverRecord(CFileTable &stTable)
{
    takeOverRecord(stTable.record());
}

} // namespace WorkerTestSupport
