#include "FileInfoOperator.h"

#include "CFileRowBatcher.h"
#include "CFileTimeJob.h"
#include "CFileTimeUndoJob.h"
#include "COperatorJobContext.h"
#include "CRenameJob.h"
#include "CRenameUndoJob.h"
#include "FileTableLayout.h"
#include "FileTableRows.h"
#include "NameExport.h"
#include "OperParamStore.h"
#include "OperatorTexts.h"
#include "RuleFile.h"
#include "platform/BlocksAhead.h"
#include "platform/documents/DocxDocuments.h"
#include "platform/filesystem/FileSystem.h"
#include "platform/documents/IDocxDocument.h"
#include "platform/documents/IExcelBook.h"
#include "platform/filesystem/IFileSystem.h"
#include "platform/WinError.h"

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

namespace {
// Cells an export reads of each row: the path, the location and the two times shown.
enum ExportKey { KeyPath, KeyLocation, KeyCreated, KeyModified };
// Rows an export makes ready on another thread at a time.
constexpr int kExportBlockRows = 2048;
// Rows an export's marks hand to the GUI thread at a time, and how many such
// batches may wait there unapplied. The marks go as runs of rows, one write per
// cell a run, written straight into the table's own row store: a batch of 8,192
// rows holds the GUI thread a few tens of milliseconds at most. Each batch is a
// round trip (the next is handed over only once the last is applied, or after
// a short wait), so smaller ones would leave the window waiting between them
// longer than the file took to write.
constexpr int kExportMarkRows = 8192;
constexpr int kExportMarksInFlight = 1;
} // namespace

FileInfoOperator::FileInfoOperator()
{
    connect(this, &FileInfoOperator::sig_rename, this, &FileInfoOperator::renameImpl);
    connect(this, &FileInfoOperator::sig_undo, this, &FileInfoOperator::undoImpl);
    connect(this, &FileInfoOperator::sig_changeFileAttr, this, &FileInfoOperator::changeFileAttrImpl);
    connect(this, &FileInfoOperator::sig_undoChangeFileAttr, this, &FileInfoOperator::undoChangeFileAttrImpl);
    connect(this, &FileInfoOperator::sig_extractName, this, &FileInfoOperator::extractNameImpl);
    startThread();
}

FileInfoOperator::~FileInfoOperator()
{
    quit();
}

QVector<CFileCellKey> FileInfoOperator::runKeys(EmBusinessType emBusinessType)
{
    using namespace FileTableLayout;
    if (isRenameBusiness(emBusinessType)) // the entry's path, the key into OperParam::files
        return {{0, PathRole}};
    if (isTimeBusiness(emBusinessType))
        return CFileTimeJob::rowKeys();
    if (emBusinessType == BusinessExtractFile || emBusinessType == BusinessExtractDir) // in the order of ExportKey
        return {{Extract::Name, PathRole}, {Extract::Location, Qt::DisplayRole},
                {Extract::Created, Qt::DisplayRole}, {Extract::Modified, Qt::DisplayRole}};
    return {};
}

void FileInfoOperator::runRows(CFileTable &stTable, CFileTableSnapshot stRows, bool blStopped)
{
    const EmBusinessType emType = stTable.businessType();
    if (!pushJob(CWorkerJob::capture(stTable, std::move(stRows)), blStopped))
        return;
    if (isRenameBusiness(emType))
        emit sig_rename();
    else if (isTimeBusiness(emType))
        emit sig_changeFileAttr();
    else
        emit sig_extractName();
}

CWorkerJob FileInfoOperator::beginCountedJob()
{
    setCounter(m_processedCount, 0);
    setCounter(m_failedCount, 0);
    setCounter(m_unchangedCount, 0);
    setCounter(m_keptFolderCount, 0);
    setCounter(m_waitingCount, 0);
    setCounter(m_asideFolderCount, 0);
    setCounter(m_waitingReasons, 0);
    CWorkerJob job = beginJob();
    setCounter(m_totalCount, 0);
    return job;
}

// Rename, undo and time jobs: each body runs one job class over the job taken
// at the request, then flushes its row results before the result signal.

void FileInfoOperator::renameImpl()
{
    const CWorkerJob job = beginCountedJob();
    QString szFilled;
    {
        CFileRowBatcher batcher(job.applier);
        // The job keeps a reference to its context: it must outlive the job,
        // not end with the statement that made it.
        const COperatorJobContext stContext = jobContext(job, batcher);
        CRenameJob stRun(stContext, m_clashNumbers);
        stRun.run();
        szFilled = stRun.filledFolder();
    }
    emit renameFinished(szFilled);
    endJob();
}

void FileInfoOperator::undoImpl()
{
    const CWorkerJob job = beginCountedJob();
    {
        CFileRowBatcher batcher(job.applier);
        CRenameUndoJob(jobContext(job, batcher)).run();
    }
    emit undoFinished();
    endJob();
}

void FileInfoOperator::changeFileAttrImpl()
{
    const CWorkerJob job = beginCountedJob();
    {
        CFileRowBatcher batcher(job.applier);
        CFileTimeJob(jobContext(job, batcher)).run();
    }
    m_clashNumbers.clear();
    emit changeFileAttrFinished();
    endJob();
}

void FileInfoOperator::undoChangeFileAttrImpl()
{
    const CWorkerJob job = beginCountedJob();
    {
        CFileRowBatcher batcher(job.applier);
        CFileTimeUndoJob(jobContext(job, batcher)).run();
    }
    emit undoChangeFileAttrFinished();
    endJob();
}

COperatorJobContext FileInfoOperator::jobContext(const CWorkerJob &stJob, CFileRowBatcher &stBatcher)
{
    return {stJob, stBatcher, [this]() { return keepGoing(); }, m_processedCount, m_totalCount, m_failedCount,
            m_unchangedCount, m_keptFolderCount, m_waitingCount, m_asideFolderCount, m_waitingReasons};
}

void FileInfoOperator::extractNameImpl()
{
    QElapsedTimer stTimer;
    stTimer.start();
    const CWorkerJob job = beginCountedJob();
    setCounter(m_totalCount, job.rows.rowCount());
    auto *lpRec = dynamic_cast<ExtractOperParam *>(job.rec);
    if (!lpRec) {
        emit extractNameFinished(QString());
        endJob();
        return;
    }
    QString szDir, szName, szExt;
    EmExportFormat emFormat = EmExportFormat::None;
    {
        const CRecordLock lock(*lpRec);
        szDir = lpRec->exportDir;
        szName = lpRec->exportName;
        szExt = lpRec->exportExt;
        emFormat = lpRec->exportFormat;
        m_export.runId = lpRec->runId;
        m_export.switches = ExportSwitches::fromRecord(lpRec->ruleFlags, lpRec->ext.ruleKind, lpRec->timeAttrFlags);
    }
    m_export.job = &job;
    QString szFailure = tr("Extraction unsuccessfully");
    // The product sub-folder may be a numbered other where its name is someone else's.
    // Checked once, the folder is held: the list is made in it by name through the hold.
    QString szFolder;
    QString szRefused;
    CHeldFolder held;
    int nFolder = job.settings.makeOutputFolder(szDir, szFolder, nullptr, &szRefused, &held);
    const bool blFolder = nFolder == WinError::Success;
    szDir = blFolder ? szFolder : job.settings.outputFolder(szDir);
    // A format that is written gets its path taken at once, so that nothing
    // that appears meanwhile is overwritten.
    const bool blWrites = emFormat == EmExportFormat::Word || emFormat == EmExportFormat::Excel
                          || emFormat == EmExportFormat::Text;
    m_export.reserved.reset();
    m_export.failed = false;
    m_export.taken = 0;
    m_export.odd.clear();
    m_export.oddMarks = &m_export.failureMarks;
    // Nothing is written where a level of the folder is someone else's or a link.
    // Nor by a path whose folder was not had and held.
    QString szPath;
    if (blFolder)
        szPath = blWrites ? reserveExportPath(held, szName, szExt, m_export.reserved, &nFolder)
                          : freeExportPath(szDir, szName, szExt);
    if (!szRefused.isEmpty())
        szFailure = foreignFolderText(szRefused);
    else if (nFolder == WinError::FolderMoved)
        szFailure = folderMovedText();
    m_export.successMarks = statusCells(job.businessType, FileTableLayout::StatusSuccess, m_export.runId,
                                        tr("Extraction successfully"));
    m_export.replacedMarks =
        statusCells(job.businessType, FileTableLayout::StatusSuccess, m_export.runId,
                    tr("Extraction successfully; characters that cannot be written as they are, such as line "
                       "breaks, are written as symbols"));
    m_export.failureMarks = statusCells(job.businessType, FileTableLayout::StatusFailure, m_export.runId, szFailure);
    if (szPath.isEmpty()) {
        // No file could be made there: the rows fail, the path is still reported.
        szPath = freeExportPath(szDir, szName, szExt);
        m_export.failed = true;
    } else if (emFormat == EmExportFormat::Excel)
        extractNameToExcel(szPath);
    else if (emFormat == EmExportFormat::Word)
        extractNameToWord(szPath);
    else if (emFormat == EmExportFormat::Text)
        extractNameToText(szPath);
    // No cut-short file is left under the name the rows report as failed, and
    // no empty one (a run stopped before its first row): it would pass for a
    // finished list, while the rows read as before.
    const bool blNoRow = counter(m_processedCount) - counter(m_failedCount) <= 0;
    if ((m_export.failed || blNoRow) && m_export.reserved)
        dropReservedExport(szPath, *m_export.reserved);
    // Closed before the result is out: written and closed is done.
    m_export.reserved.reset();
    m_lastExportNs.store(stTimer.nsecsElapsed(), std::memory_order_relaxed);
    // The rows hear of it once the file is closed: the list is done without
    // waiting for the window to show each row's mark, and no row reads as
    // written before the whole list is.
    if (m_export.failed)
        markAllExtractFailed();
    else
        markExtractTaken();
    m_export.job = nullptr;
    {
        const CRecordLock lock(*lpRec);
        lpRec->lastExportPath = szPath;
    }
    // Nothing stays held once the result is out: a hold keeps its disk from
    // being unmounted, and whoever waits for the end may take the file system away.
    held = CHeldFolder();
    emit extractNameFinished(szPath);
    if (m_export.spentBook)
        m_export.spentBook->release();
    m_export.spentBook = nullptr;
    endJob();
}

void FileInfoOperator::lookAtRowFolders(bool blListAhead)
{
    // With the extension switch on no name asks whether it is a folder.
    m_export.folders = CFolderRowLooks();
    m_export.listing = {};
    if (m_export.switches.withExtension)
        return;
    const CFileTableSnapshot &stRows = m_export.job->rows;
    QVector<QString> stPaths;
    stPaths.reserve(stRows.rowCount());
    for (int i = 0; i < stRows.rowCount(); ++i)
        stPaths.append(stRows.row(i).values.value(KeyPath).toString());
    if (!blListAhead) {
        m_export.folders = CFolderRowLooks(stPaths);
        return;
    }
    m_export.folders = CFolderRowLooks::unlisted(stPaths);
    m_export.listing = std::async(std::launch::async, [stUnlisted = m_export.folders, stPaths]() {
                           return stUnlisted.listed(stPaths);
                       }).share();
}

QString FileInfoOperator::extractRowName(int nViewRow, const CFolderRowLooks *lpListed, bool *lpGuessed) const
{
    const QString szPath = m_export.job->rows.row(nViewRow).values.value(KeyPath).toString();
    return exportedName(szPath, m_export.switches.withExtension, [&]() {
        // A name with a dot is far more often a file's than a folder's: the guess
        // is told to the caller, which has it checked once the listing is in.
        if (!lpListed && lpGuessed && m_export.folders.awaitsListing(nViewRow)) {
            *lpGuessed = true;
            return false;
        }
        return (lpListed ? *lpListed : m_export.folders).isFolder(nViewRow, szPath);
    });
}

QStringList FileInfoOperator::extractRowCells(int nViewRow, const CFolderRowLooks *lpListed, bool *lpGuessed) const
{
    const QVector<QVariant> &stValues = m_export.job->rows.row(nViewRow).values;
    QStringList stCells;
    stCells.reserve(4);
    stCells.append(extractRowName(nViewRow, lpListed, lpGuessed));
    if (m_export.switches.location)
        stCells.append(stValues.value(KeyLocation).toString());
    if (m_export.switches.created)
        stCells.append(stValues.value(KeyCreated).toString());
    if (m_export.switches.modified)
        stCells.append(stValues.value(KeyModified).toString());
    return stCells;
}

void FileInfoOperator::rewriteGuessedNames(IExcelSheet *lpSheet, const QVector<int> &stGuessed)
{
    if (stGuessed.isEmpty())
        return;
    const CFolderRowLooks &stListed = m_export.listing.get();
    const int nOddBefore = m_export.odd.size();
    for (const int j : stGuessed) {
        const QString szPath = m_export.job->rows.row(j).values.value(KeyPath).toString();
        // A row the sheet refused already failed: nothing of it is written now.
        if (!lpSheet || !stListed.isFolder(j, szPath)
            || std::binary_search(m_export.odd.cbegin(), m_export.odd.cbegin() + nOddBefore, j))
            continue;
        if (!lpSheet->writeStr(j + 1, 0, extractRowName(j, &stListed))) {
            m_export.odd.append(j);
            addCounter(m_failedCount);
        }
    }
    // The rows are marked in order.
    std::sort(m_export.odd.begin(), m_export.odd.end());
}

QString FileInfoOperator::extractRowLine(int nViewRow, bool *lpReplaced) const
{
    const QVector<QVariant> &stValues = m_export.job->rows.row(nViewRow).values;
    return exportLine(extractRowName(nViewRow), m_export.switches, stValues.value(KeyLocation).toString(),
                      stValues.value(KeyCreated).toString(), stValues.value(KeyModified).toString(), lpReplaced);
}

void FileInfoOperator::markExtractRows(CFileRowBatcher &stBatcher, int nFrom, int nTo, const CFileRowCells &stMarks)
{
    // Rows that follow one another in the model's order go as one run; the
    // batcher joins it to the previous one where it goes on with the same marks.
    const CFileTableSnapshot &stRows = m_export.job->rows;
    for (int i = nFrom; i < nTo;) {
        const int nFirst = stRows.row(i).modelRow;
        int nRun = 1;
        while (i + nRun < nTo && stRows.row(i + nRun).modelRow == nFirst + nRun)
            ++nRun;
        stBatcher.writeRun(nFirst, nRun, stMarks);
        i += nRun;
    }
}

void FileInfoOperator::markExtractTaken()
{
    CFileRowBatcher stBatcher(m_export.job->applier, kExportMarkRows, 20, kExportMarksInFlight);
    int nFrom = 0;
    for (const int nOdd : qAsConst(m_export.odd)) {
        markExtractRows(stBatcher, nFrom, nOdd, m_export.successMarks);
        markExtractRows(stBatcher, nOdd, nOdd + 1, *m_export.oddMarks);
        nFrom = nOdd + 1;
    }
    markExtractRows(stBatcher, nFrom, m_export.taken, m_export.successMarks);
}

void FileInfoOperator::markAllExtractFailed()
{
    // Sent after any earlier batch of the run, so it wins on the GUI side.
    CFileRowBatcher stBatcher(m_export.job->applier, kExportMarkRows, 20, kExportMarksInFlight);
    markExtractRows(stBatcher, 0, m_export.job->rows.rowCount(), m_export.failureMarks);
    stBatcher.flush();
    setCounter(m_processedCount, counter(m_totalCount));
    setCounter(m_failedCount, counter(m_totalCount));
    m_export.failed = true;
}

bool FileInfoOperator::writeExport(const QString &szDstPath, const QByteArray &szData)
{
    return writeReservedExport(szDstPath, *m_export.reserved, szData) == WinError::Success;
}

bool FileInfoOperator::writeExport(const QString &szDstPath, IExcelBook &stBook)
{
    QByteArray szBook;
    return stBook.pack(szBook) && writeExport(szDstPath, szBook);
}

void FileInfoOperator::extractNameToExcel(QString szDstPath)
{
    auto *lpBook = static_cast<IExcelBook *>(createXmlBook());
    // The empty book is packed, not written: until the list goes in whole, the
    // reserved file holds nothing that could pass for a finished, empty list.
    QByteArray szEmptyBook;
    if (!lpBook || !lpBook->pack(szEmptyBook)) {
        if (lpBook)
            lpBook->release();
        m_export.failed = true;
        return;
    }
    IExcelSheet *lpSheet = lpBook->sheetCount() > 0 ? lpBook->getSheet(0) : lpBook->addSheet(QStringLiteral("Sheet1"));
    QStringList stHeader{QStringLiteral("文件名称")};
    if (m_export.switches.location)
        stHeader.append(QStringLiteral("文件路径"));
    if (m_export.switches.created)
        stHeader.append(QStringLiteral("创建时间"));
    if (m_export.switches.modified)
        stHeader.append(QStringLiteral("修改时间"));
    if (lpSheet)
        lpSheet->writeRow(0, stHeader);

    lookAtRowFolders(true);
    // A row's cells cost a disk lookup for a name with a dot: blocks of rows
    // get theirs on other threads while the block in hand is written. Until
    // the folders' listing is in, a name is made as a file's and its row noted.
    struct CRowsBlock
    {
        QVector<QStringList> rows;
        QVector<int> guessed;
    };
    auto fnMake = [this, stListing = m_export.listing](int nFrom, int nTo) {
        const bool blListed =
            stListing.valid() && stListing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        const CFolderRowLooks *lpListed = blListed ? &stListing.get() : nullptr;
        CRowsBlock stBlock;
        stBlock.rows.reserve(nTo - nFrom);
        for (int j = nFrom; j < nTo; ++j) {
            bool blGuessed = false;
            stBlock.rows.append(extractRowCells(j, lpListed, &blGuessed));
            if (blGuessed)
                stBlock.guessed.append(j);
        }
        return stBlock;
    };
    // A block goes into the sheet whole, which packs it meanwhile and keeps
    // nothing else of it: a stop asked for takes effect between blocks. A row
    // the sheet refuses fails alone. A block with names still to be checked is
    // packed all the same, but kept, so that a name found a folder's is
    // written over once the listing is in.
    m_export.oddMarks = &m_export.failureMarks;
    QVector<int> stGuessed;
    auto fnTake = [&](const CRowsBlock &stBlock) {
        if (!keepGoing())
            return false;
        const int nFirst = m_export.taken;
        QVector<QStringList> stRows = stBlock.rows;
        bool blFinal = true;
        if (!stBlock.guessed.isEmpty()) {
            if (m_export.listing.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                for (const int j : stBlock.guessed) {
                    const QString szName = extractRowName(j, &m_export.listing.get());
                    if (szName != stRows.at(j - nFirst).at(0))
                        stRows[j - nFirst][0] = szName;
                }
            } else {
                blFinal = false;
                stGuessed += stBlock.guessed;
            }
        }
        const QVector<int> stWritten = !lpSheet ? QVector<int>(stRows.size())
                                       : blFinal ? lpSheet->writeFinalRows(nFirst + 1, stRows)
                                                 : lpSheet->writeRows(nFirst + 1, stRows);
        for (int k = 0; k < stWritten.size(); ++k) {
            if (stWritten.at(k) > 0)
                continue;
            m_export.odd.append(nFirst + k);
            addCounter(m_failedCount);
        }
        m_export.taken += stRows.size();
        setCounter(m_processedCount, m_export.taken);
        return true;
    };
    forBlocksAhead(counter(m_totalCount), kExportBlockRows, fnMake, fnTake);
    rewriteGuessedNames(lpSheet, stGuessed);
    // Nothing of the run goes on past it, the listing of a stopped one neither.
    if (m_export.listing.valid())
        m_export.listing.wait();
    const bool blSaved = writeExport(szDstPath, *lpBook);
    // Freeing a large book takes a while: it goes after the result is out.
    m_export.spentBook = lpBook;
    m_export.failed = !blSaved;
}

void FileInfoOperator::extractNameToWord(QString szDstPath)
{
    lookAtRowFolders();
    std::unique_ptr<IDocxDocument> lpDoc = DocxDocuments::newDocument();
    // As for a book: a line's name may cost a disk lookup, so blocks of lines
    // are made on other threads while the block in hand goes in.
    struct CLine
    {
        QString text;
        bool replaced = false;
    };
    auto fnMake = [this](int nFrom, int nTo) {
        QVector<CLine> stBlock(nTo - nFrom);
        for (int j = nFrom; j < nTo; ++j) {
            CLine &stLine = stBlock[j - nFrom];
            stLine.text = extractRowLine(j, &stLine.replaced);
        }
        return stBlock;
    };
    m_export.oddMarks = &m_export.replacedMarks;
    auto fnTake = [&](const QVector<CLine> &stBlock) {
        for (const CLine &stLine : stBlock) {
            if (!keepGoing())
                return false;
            lpDoc->addParagraph(stLine.text);
            if (stLine.replaced)
                m_export.odd.append(m_export.taken);
            ++m_export.taken;
            addCounter(m_processedCount);
        }
        return true;
    };
    forBlocksAhead(counter(m_totalCount), kExportBlockRows, fnMake, fnTake);
    // Unlike a refused row of a book, a document that was not written fails every row.
    QByteArray szDoc;
    m_export.failed = !lpDoc->pack(szDoc) || !writeExport(szDstPath, szDoc);
}

void FileInfoOperator::extractNameToText(QString szDstPath)
{
    lookAtRowFolders();
    // The whole text goes out in one write: the rows taken succeed or fail with it.
    // Blocks of lines are made ahead on other threads, each already in UTF-8, with
    // where each of its lines ends; the text is reserved once from the first
    // block, so that it is not copied into fresh memory each time it grows.
    struct CLines
    {
        QByteArray bytes;
        QVector<int> ends;
        QVector<int> replaced; // the rows with a character replaced
    };
    auto fnMake = [this](int nFrom, int nTo) {
        CLines stBlock;
        stBlock.ends.reserve(nTo - nFrom);
        for (int j = nFrom; j < nTo; ++j) {
            bool blReplaced = false;
            stBlock.bytes += extractRowLine(j, &blReplaced).toUtf8();
            if (blReplaced)
                stBlock.replaced.append(j);
            stBlock.bytes += "\r\n";
            stBlock.ends.append(stBlock.bytes.size());
        }
        return stBlock;
    };
    const int nTotal = counter(m_totalCount);
    QByteArray szText;
    m_export.oddMarks = &m_export.replacedMarks;
    auto fnTake = [&](const CLines &stBlock) {
        if (szText.isEmpty() && !stBlock.ends.isEmpty())
            szText.reserve(int(qMin<qint64>(qint64(stBlock.bytes.size()) * nTotal / stBlock.ends.size() * 5 / 4,
                                            std::numeric_limits<int>::max() / 2)));
        int nStart = 0;
        auto itReplaced = stBlock.replaced.cbegin();
        for (const int nEnd : stBlock.ends) {
            if (!keepGoing())
                return false;
            szText.append(stBlock.bytes.constData() + nStart, nEnd - nStart);
            nStart = nEnd;
            if (itReplaced != stBlock.replaced.cend() && *itReplaced == m_export.taken) {
                m_export.odd.append(m_export.taken);
                ++itReplaced;
            }
            ++m_export.taken;
            addCounter(m_processedCount);
        }
        return true;
    };
    forBlocksAhead(nTotal, kExportBlockRows, fnMake, fnTake);
    m_export.failed = !writeExport(szDstPath, szText);
}

void FileInfoOperator::rename(CFileTable &stTable)
{
    if (pushJob(CWorkerJob::capture(stTable, runKeys(BusinessRenameFile))))
        emit sig_rename();
}

void FileInfoOperator::undo(CFileTable &stTable)
{
    // The undo works on the record's batch, not on the rows.
    if (pushJob(CWorkerJob::capture(stTable)))
        emit sig_undo();
}

void FileInfoOperator::changeFileAttr(CFileTable &stTable)
{
    if (pushJob(CWorkerJob::capture(stTable, runKeys(BusinessFileTime))))
        emit sig_changeFileAttr();
}

void FileInfoOperator::undoChangeFileAttr(CFileTable &stTable)
{
    if (pushJob(CWorkerJob::capture(stTable)))
        emit sig_undoChangeFileAttr();
}

void FileInfoOperator::extractName(CFileTable &stTable)
{
    if (pushJob(CWorkerJob::capture(stTable, runKeys(BusinessExtractFile))))
        emit sig_extractName();
}

void FileInfoOperator::disableOperation()
{
    disableJobs();
}

void FileInfoOperator::enableOperation()
{
    enableJobs();
}
