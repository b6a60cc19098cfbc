#pragma once

#include "CFileRowBatch.h"
#include "COperatorJobContext.h"
#include "ClashNames.h"
#include "CQWorkerObject.h"
#include "FolderRowLooks.h"
#include "NameExport.h"

#include <QHash>
#include <QString>
#include <future>

// Renames, moves or copies the listed entries, changes their times, undoes
// both and exports name lists, on its own thread.
class CFileRowBatcher;
class IExcelBook;
class IExcelSheet;

class FileInfoOperator : public CQWorkerObject
{
    Q_OBJECT

public:
    FileInfoOperator();
    ~FileInfoOperator() override;

    int processedCount() const { return counter(m_processedCount); }
    int totalCount() const { return counter(m_totalCount); }
    int failedCount() const { return counter(m_failedCount); }
    // Rows of the last rename left as they were (their new name was their name).
    int unchangedCount() const { return counter(m_unchangedCount); }
    // Empty output folders the last undo left, as nothing proved them the ones its run made.
    int keptFolderCount() const { return counter(m_keptFolderCount); }
    // Entries the last undo left for the next, as nothing proved them either way.
    int waitingCount() const { return counter(m_waitingCount); }
    // Output folders the last undo left under their aside names, filled and their names taken meanwhile.
    int asideFolderCount() const { return counter(m_asideFolderCount); }
    // Nanoseconds the last export took on the worker's thread, from the job's
    // start until its file was closed (-1 before the first): the job's own
    // share of an export, apart from the window's.
    qint64 lastExportNs() const { return m_lastExportNs.load(std::memory_order_relaxed); }
    // Why the entries of waitingCount were left: EmUndoWait bits.
    int waitingReasons() const { return counter(m_waitingReasons); }

    // The cells a rename, time change or export of a table of emBusinessType
    // reads of each row (none for another type).
    static QVector<CFileCellKey> runKeys(EmBusinessType emBusinessType);
    // GUI thread: the rename, time change or export of stTable (by its business
    // type) over stRows, taken from it beforehand with runKeys(). blStopped: a
    // stop was asked for meanwhile, and the run stops before its first row.
    void runRows(CFileTable &stTable, CFileTableSnapshot stRows, bool blStopped = false);

signals:
    void sig_rename();
    void sig_undo();
    void sig_changeFileAttr();
    void sig_undoChangeFileAttr();
    void sig_extractName();
    // szFilled: the folder a move or copy put entries into, empty for none.
    void renameFinished(QString szFilled);
    void undoFinished();
    void changeFileAttrFinished();
    void undoChangeFileAttrFinished();
    void extractNameFinished(QString szDstFilePath);

private slots:
    void renameImpl();
    void undoImpl();
    void changeFileAttrImpl();
    void undoChangeFileAttrImpl();
    void extractNameImpl();
    void extractNameToExcel(QString szDstPath);
    void extractNameToWord(QString szDstPath);
    void extractNameToText(QString szDstPath);

public slots:
    // Each request works on the rows and record of stTable as they are now.
    void rename(CFileTable &stTable);
    void undo(CFileTable &stTable);
    void changeFileAttr(CFileTable &stTable);
    void undoChangeFileAttr(CFileTable &stTable);
    void extractName(CFileTable &stTable);
    void disableOperation();
    void enableOperation();

private:
    // Steps 1 and 2 of a job body: counters reset, busy set, job taken.
    CWorkerJob beginCountedJob();
    // What a rename, undo or time job body works with.
    COperatorJobContext jobContext(const CWorkerJob &stJob, CFileRowBatcher &stBatcher);

    // Pieces of the export run: which rows are folders, a row's name and cells,
    // its status, all rows failed.
    // blListAhead: the folders are listed on another thread meanwhile, their
    // rows' names made as if no folder until the listing is in.
    void lookAtRowFolders(bool blListAhead = false);
    // lpListed: the folders' listing when it is in; lpGuessed, when given, is set
    // for a name made as that of no folder while its listing was still awaited.
    QString extractRowName(int nViewRow, const CFolderRowLooks *lpListed = nullptr, bool *lpGuessed = nullptr) const;
    QStringList extractRowCells(int nViewRow, const CFolderRowLooks *lpListed, bool *lpGuessed) const;
    // Writes over the names of the rows stGuessed, made as files' before the
    // listing was in, that it tells are folders'; a row the sheet refuses fails.
    void rewriteGuessedNames(IExcelSheet *lpSheet, const QVector<int> &stGuessed);
    // The row's line of a Word or text export; lpReplaced is set where a
    // character of it could not be written as it is.
    QString extractRowLine(int nViewRow, bool *lpReplaced) const;
    // Marks the view rows [nFrom, nTo) with one outcome.
    void markExtractRows(CFileRowBatcher &stBatcher, int nFrom, int nTo, const CFileRowCells &stMarks);
    // Marks the rows the export took as it went, once its file is written.
    void markExtractTaken();
    void markAllExtractFailed();
    // Writes the data, or the book made into bytes, into the export's reserved
    // file: true only when it is written whole and still under its name.
    bool writeExport(const QString &szDstPath, const QByteArray &szData);
    bool writeExport(const QString &szDstPath, IExcelBook &stBook);

    std::atomic<int> m_processedCount{0};
    std::atomic<int> m_totalCount{0};
    std::atomic<int> m_failedCount{0};
    std::atomic<int> m_unchangedCount{0};
    std::atomic<int> m_keptFolderCount{0};
    std::atomic<int> m_waitingCount{0};
    std::atomic<int> m_asideFolderCount{0};
    std::atomic<qint64> m_lastExportNs{-1};
    std::atomic<int> m_waitingReasons{0};
    // Clashing target path -> last clash number used.
    CClashNumbers m_clashNumbers;
    // The export running on the worker's thread.
    struct ExportRun
    {
        const CWorkerJob *job = nullptr;
        ExportSwitches switches;
        CFolderRowLooks folders; // which rows are folders on disk, for their names
        std::shared_future<CFolderRowLooks> listing; // folders' listings made meanwhile
        quint32 runId = 0;
        // What a row's status cell gets, made once per run: rows marked one
        // after another with the same cells go out as runs of rows.
        CFileRowCells successMarks;
        CFileRowCells replacedMarks; // written, a character of it replaced
        CFileRowCells failureMarks;
        // The rows taken, [0, taken) in view order; those of odd (ascending)
        // get oddMarks, the others successMarks.
        int taken = 0;
        QVector<int> odd;
        const CFileRowCells *oddMarks = nullptr;
        IExcelBook *spentBook = nullptr; // saved, freed once the result is out
        std::unique_ptr<IHeldFile> reserved; // the file made for the export, held open: only it is written
        bool failed = false;
    } m_export;
};
