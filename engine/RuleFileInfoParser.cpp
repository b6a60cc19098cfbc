/*
 * Opens a spreadsheet rule file and imports one of its sheets into a rule record, away from the
 * calling thread. The public slots only emit the sig_ signals; the Impl slots do the work and
 * answer with preParseFinished or finished. A path is set first, preParse() then hands out a
 * workbook handle with its sheet names, and parse() passes that handle back with the chosen sheet.
 * The job captured from the table travels beside the signal, through pushJob() and beginJob(). The
 * row counters are atomic, so they can be read while an import runs.
 */
#include "RuleFileInfoParser.h"

#include "CFileRowBatcher.h"
#include "CQFileTableApplier.h"
#include "RuleFile.h"

#include <QStandardItemModel>

RuleFileInfoParser::RuleFileInfoParser()
{
    // Auto connections decide at each emit, by the thread this object then lives in, whether the
    // slot runs at once or is queued, so they can be made before the thread starts.
    connect(this, qOverload<QUrl>(&RuleFileInfoParser::sig_setParseFile),
            this, qOverload<QUrl>(&RuleFileInfoParser::setParseFileImpl));
    connect(this, qOverload<QString>(&RuleFileInfoParser::sig_setParseFile),
            this, qOverload<QString>(&RuleFileInfoParser::setParseFileImpl));
    connect(this, &RuleFileInfoParser::sig_preParse, this, &RuleFileInfoParser::preParseImpl);
    connect(this, &RuleFileInfoParser::sig_parse, this, &RuleFileInfoParser::parseImpl);
    startThread();
}

RuleFileInfoParser::~RuleFileInfoParser()
{
    // The slots use the URL, path and counters of this class, so the thread has to end before
    // those members are destroyed.
    quit();
}

void RuleFileInfoParser::setParseFileImpl(QUrl stUrl)
{
    m_url = std::move(stUrl);
    // At most one of URL and path stays set; ruleFilePath() would otherwise go on preferring an
    // old URL to a newer path.
    m_path.clear();
    setCounter(m_totalRowCount, 0);
}

void RuleFileInfoParser::setParseFileImpl(QString stPath)
{
    m_path = std::move(stPath);
    m_url.clear();
    setCounter(m_totalRowCount, 0);
}

QString RuleFileInfoParser::ruleFilePath() const
{
    return m_url.isEmpty() ? m_path : m_url.toLocalFile();
}

void RuleFileInfoParser::preParseImpl()
{
    EmExcelLibType emType = EmExcelLibType::None;
    void *lpBook = openRuleWorkbook(ruleFilePath(), emType);
    // Sent even when nothing could read the file, with a null book and type 0. The handle is not
    // kept here: the receiver has to pass it on to parse() or free it.
    emit preParseFinished(lpBook, codeOf(emType), listWorksheets(lpBook, emType));
}

void RuleFileInfoParser::parseImpl(void *lpBook, int emExcelLibType, QString szSheetName, int emRuleType)
{
    setCounter(m_validRowCount, 0);
    setCounter(m_invalidRowCount, 0);
    const CWorkerJob job = beginJob();
    parseRuleFile(job, lpBook, fromCode<EmExcelLibType>(emExcelLibType), szSheetName,
                  fromCode<EmRuleType>(emRuleType));
    // Sent also when the job had no record or the import stopped early, so a caller waiting for
    // the end is released.
    emit finished();
    endJob();
}

void RuleFileInfoParser::parseRuleFile(const CWorkerJob &stJob, void *lpBook, EmExcelLibType emExcelLibType,
                                       const QString &szSheetName, EmRuleType emRuleType)
{
    if (!stJob.rec) {
        // No business type to import into: the handle still has to be freed.
        releaseExcelBook(lpBook, emExcelLibType);
        // Leaves 0 valid and 1 invalid of 1 row in total, which reads as a completed import that
        // failed.
        setCounter(m_totalRowCount, 1);
        setCounter(m_invalidRowCount, 1);
        return;
    }
    // Error lines go to the GUI-owned list in batches; it was emptied when the
    // parse was requested.
    CFileRowBatcher stErrors(stJob.ruleCheckApplier);
    int nErrorRow = 0;
    RuleImportHooks stHooks;
    stHooks.fnKeepGoing = [this] { return keepGoing(); };
    stHooks.fnTotal = [this](int nRows) { setCounter(m_totalRowCount, nRows); };
    stHooks.fnRowDone = [this](bool blValid) { addCounter(blValid ? m_validRowCount : m_invalidRowCount); };
    // Holds references to locals of this function, so the hooks must not be kept once
    // importRuleSheet() has returned.
    stHooks.fnErrorLine = [&stErrors, &nErrorRow](const QString &szLine) {
        stErrors.setCell(nErrorRow, 0, Qt::DisplayRole, szLine);
        // QStandardItem keeps its flags under this role: the lines are read-only.
        stErrors.setCell(nErrorRow, 0, Qt::UserRole - 1, int(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
        stErrors.endRow();
        ++nErrorRow;
    };
    importRuleSheet(ruleFilePath(), lpBook, emExcelLibType, szSheetName, emRuleType, *stJob.rec, stHooks);
    // Sends the last, partly filled batch; parseImpl() emits finished() only after this.
    stErrors.flush();
}

void RuleFileInfoParser::preParse()
{
    emit sig_preParse();
}

void RuleFileInfoParser::parse(CFileTable &stTable, void *lpBook, int emExcelLibType, QString szSheetName,
                               int emRuleType)
{
    CWorkerJob stJob = CWorkerJob::capture(stTable);
    // The list belongs to this thread: empty it here, before the new lines queue up.
    if (stJob.ruleCheckApplier)
        stJob.ruleCheckApplier->model()->removeRows(0, stJob.ruleCheckApplier->model()->rowCount());
    // The job is pushed before the signal, so that it is there when parseImpl() asks for one. A
    // refused job sends no signal: finished() does not follow, and the handle is freed here.
    if (pushJob(std::move(stJob)))
        emit sig_parse(lpBook, emExcelLibType, szSheetName, emRuleType);
    else
        releaseExcelBook(lpBook, fromCode<EmExcelLibType>(emExcelLibType));
}

void RuleFileInfoParser::setParseFile(QUrl stUrl)
{
    emit sig_setParseFile(stUrl);
}

void RuleFileInfoParser::setParseFile(QString stPath)
{
    emit sig_setParseFile(stPath);
}

void RuleFileInfoParser::disableParse()
{
    disableJobs();
}

void RuleFileInfoParser::enableParse()
{
    enableJobs();
}
