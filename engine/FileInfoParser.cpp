#include "FileInfoParser.h"

#include "CFileRowBatcher.h"
#include "ChineseConversions.h"
#include "FileTableRows.h"
#include "DirEntries.h"
#include "NameLengths.h"
#include "NewName.h"
#include "OperParamStore.h"
#include "RuleFileNames.h"
#include "platform/BlocksAhead.h"
#include "platform/filesystem/FileSystem.h"
#include "platform/filesystem/IFileSystem.h"
#include "platform/WinError.h"

#include <vector>

struct FileInfoParser::Gathering
{
    const CWorkerJob &job;
    int baseRow;
    CFileRowBatcher batcher;
};

FileInfoParser::FileInfoParser()
{
    connect(this, qOverload<QList<QUrl>>(&FileInfoParser::sig_setParseList),
            this, qOverload<QList<QUrl>>(&FileInfoParser::setParseListImpl));
    connect(this, qOverload<QList<QString>>(&FileInfoParser::sig_setParseList),
            this, qOverload<QList<QString>>(&FileInfoParser::setParseListImpl));
    connect(this, &FileInfoParser::sig_setParseDir, this, &FileInfoParser::setParseDirImpl);
    connect(this, &FileInfoParser::sig_parse, this, &FileInfoParser::parseImpl);
    startThread();
}

FileInfoParser::~FileInfoParser()
{
    quit();
}

void FileInfoParser::setParseListImpl(QList<QUrl> stUrls)
{
    m_urls = std::move(stUrls);
    m_paths.clear();
    m_dirs.clear();
    setCounter(m_totalCount, m_urls.size());
}

void FileInfoParser::setParseListImpl(QList<QString> stPaths)
{
    m_paths = std::move(stPaths);
    m_urls.clear();
    m_dirs.clear();
    setCounter(m_totalCount, m_paths.size());
}

void FileInfoParser::setParseDirImpl(QList<QString> szDirs)
{
    m_dirs = std::move(szDirs);
    m_paths.clear();
    m_urls.clear();
    setCounter(m_totalCount, 0);
}

void FileInfoParser::parseImpl()
{
    setCounter(m_parsedCount, 0);
    setCounter(m_skippedCount, 0);
    setCounter(m_repeatedCount, 0);
    const CWorkerJob job = beginJob();
    m_results.clear();
    if (job.rec) {
        int nBaseRow = 0;
        {
            const CRecordLock locker(*job.rec);
            // Rows and entries correspond one to one, and this also holds for
            // a gathering queued behind another whose rows are still on their way.
            nBaseRow = job.rec->files.size();
        }
        Gathering run{job, nBaseRow, CFileRowBatcher(job.applier)};
        if (!m_dirs.isEmpty())
            listDirs(run);
        else if (job.gather.expandDirs)
            expandInputs(run);
        else
            takeInputs(run);
        // The last rows are posted before the result signal, so they arrive first.
        run.batcher.flush();
    }
    emit finished(m_results);
    endJob();
}

QStringList FileInfoParser::inputPaths() const
{
    if (m_urls.isEmpty())
        return m_paths;
    QStringList stPaths;
    stPaths.reserve(m_urls.size());
    for (const QUrl &stUrl : m_urls)
        stPaths.append(stUrl.toLocalFile());
    return stPaths;
}

bool FileInfoParser::acceptInput(const CWorkerJob::GatherFilters &stFilters, bool blExists, bool blDir)
{
    if (!blExists || (stFilters.skipFiles && !blDir) || (stFilters.skipDirs && blDir)) {
        addCounter(m_skippedCount);
        return false;
    }
    return true;
}

void FileInfoParser::takeInputs(Gathering &stRun)
{
    walkEntries(stRun, inputPaths(), true);
}

void FileInfoParser::listDirs(Gathering &stRun)
{
    const bool blFiles = !stRun.job.gather.skipFiles;
    QStringList stEntries;
    for (const QString &szDir : qAsConst(m_dirs))
        stEntries.append(listDirEntries(szDir, blFiles, !blFiles, stRun.job.gather.recursive));
    setCounter(m_totalCount, stEntries.size());
    // The listing chose files or folders already.
    walkEntries(stRun, stEntries, false);
}

void FileInfoParser::expandInputs(Gathering &stRun)
{
    setCounter(m_totalCount, 0);
    const bool blFiles = !stRun.job.gather.skipFiles;
    QStringList stEntries;
    for (const QString &szPath : inputPaths()) {
        EmEntryKind emKind = EmEntryKind::None;
        // A link to a folder is taken as itself, never entered.
        if (!szPath.isEmpty() && fileSystem().entryKind(szPath, emKind) == WinError::Success
            && emKind == EmEntryKind::Folder)
            stEntries.append(listDirEntries(szPath, blFiles, !blFiles, stRun.job.gather.recursive));
        else
            stEntries.append(szPath);
    }
    setCounter(m_totalCount, stEntries.size());
    walkEntries(stRun, stEntries, true);
}

namespace {

// An entry as it is on disk now.
struct LookedEntry
{
    bool exists = false;
    bool dir = false;
    FileInfo info; // built only for an entry that exists
};

// Looks again at entries [nFrom, nTo): what the listing saw may be gone by now.
std::vector<LookedEntry> lookAgain(const QStringList &stEntries, int nFrom, int nTo)
{
    std::vector<LookedEntry> stLooked(size_t(nTo - nFrom));
    for (int k = nFrom; k < nTo; ++k) {
        LookedEntry &stOut = stLooked[size_t(k - nFrom)];
        // An empty path names nothing.
        const QString &szPath = stEntries.at(k);
        if (szPath.isEmpty())
            continue;
        FileInfo stInfo;
        stOut.exists = stInfo.refreshFrom(szPath);
        stOut.dir = stInfo.isDir;
        if (stOut.exists)
            stOut.info = std::move(stInfo);
    }
    return stLooked;
}

} // namespace

void FileInfoParser::walkEntries(Gathering &stRun, const QStringList &stEntries, bool blFilter)
{
    {
        const CRecordLock locker(*stRun.job.rec);
        stRun.job.rec->files.reserve(stRun.job.rec->files.size() + stEntries.size());
    }
    // Looking at an entry (a stat, its names and local times) costs about as
    // much as taking it: the next blocks are looked at on other threads while
    // the block in hand is taken in order.
    int k = 0;
    auto fnMake = [&stEntries](int nFrom, int nTo) { return lookAgain(stEntries, nFrom, nTo); };
    auto fnTake = [&](std::vector<LookedEntry> &stLooked) {
        for (LookedEntry &stEntry : stLooked) {
            if (!keepGoing())
                return false;
            const int nPosition = k++;
            if (blFilter ? !acceptInput(stRun.job.gather, stEntry.exists, stEntry.dir) : !stEntry.exists) {
                if (!blFilter)
                    addCounter(m_skippedCount);
                continue;
            }
            addEntry(stRun, std::move(stEntry.info), nPosition);
        }
        return true;
    };
    forBlocksAhead(stEntries.size(), 1024, fnMake, fnTake, 2);
}

void FileInfoParser::addEntry(Gathering &stRun, FileInfo stInfo, int nPosition)
{
    if (stInfo.fileName.isEmpty()) {
        addCounter(m_skippedCount);
        return;
    }
    addCounter(m_parsedCount);
    const QString &szLongName = measuredName(stInfo);

    OperParam &rec = *stRun.job.rec;
    const CRecordLock locker(rec);
    if (rec.files.contains(stInfo.absoluteFilePath)) {
        addCounter(m_repeatedCount);
        return;
    }
    const int nRow = rec.files.size();
    if (nRow == 0)
        rec.unmatchedPaths.clear();
    // Converted once: the new name's pinyin rule starts from the same text.
    NewNameHints stHints;
    stHints.pinyinOf = szLongName;
    stHints.pinyin = convertToPinyin(szLongName, false);
    noteNameLengths(rec, stInfo, stHints.pinyin);
    // By order the rule row of the entry's input position.
    applyRuleFileName(rec, stInfo, stRun.baseRow + nPosition);

    applyNewName(rec, stInfo, stHints);

    // Moved into its place rather than copied: the walk makes many of these.
    const QString szKey = stInfo.absoluteFilePath;
    FileInfo &stStored = rec.files[szKey];
    stStored = std::move(stInfo);
    writeEntryRow(stRun.batcher, stRun.job.businessType, nRow, stStored, rec.runId);
}
void FileInfoParser::parse(CFileTable &stTable)
{
    CWorkerJob job = CWorkerJob::capture(stTable);
    job.gather = {skipDirs(), skipFiles(), recursive(), expandDirs()};
    if (pushJob(std::move(job)))
        emit sig_parse();
}

void FileInfoParser::setParseList(QList<QUrl> stUrls)
{
    emit sig_setParseList(stUrls);
}

void FileInfoParser::setParseList(QList<QString> stPaths)
{
    emit sig_setParseList(stPaths);
}

void FileInfoParser::setParseDir(QList<QString> szDirs)
{
    emit sig_setParseDir(szDirs);
}

void FileInfoParser::disableParse()
{
    disableJobs();
}

void FileInfoParser::enableParse()
{
    enableJobs();
}
