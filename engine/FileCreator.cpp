#include "FileCreator.h"

#include "CFileRowBatcher.h"
#include "ClashNames.h"
#include "FileTableLayout.h"
#include "FileTableRows.h"
#include "NameLimits.h"
#include "OperatorTexts.h"
#include "OperParamStore.h"
#include "platform/filesystem/FileSystem.h"
#include "platform/filesystem/FolderPath.h"
#include "platform/filesystem/IFileSystem.h"
#include "platform/WinError.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Cells a creation reads of each row, in the order captured by create().
enum CreateKey { KeyName, KeyTarget, KeyFolder, KeyBaseName };

// szFolder, clean, ending in a separator.
QString withSeparator(const QString &szFolder)
{
    const QString szClean = QDir::cleanPath(szFolder);
    return szClean.endsWith(QLatin1Char('/')) ? szClean : szClean + QLatin1Char('/');
}
} // namespace

FileCreator::FileCreator()
{
    connect(this, &FileCreator::sig_create, this, &FileCreator::createImpl);
    startThread();
}

FileCreator::~FileCreator()
{
    quit();
}

void FileCreator::createImpl()
{
    setCounter(m_processedCount, 0);
    setCounter(m_failedCount, 0);
    setCounter(m_takenCount, 0);
    setCounter(m_totalCount, 0);
    const CWorkerJob job = beginJob();
    auto *lpRec = dynamic_cast<CreateOperParam *>(job.rec);
    if (!lpRec) {
        // No creation record, so no output folder: nothing is made anywhere.
        emit createFinished(QString());
        endJob();
        return;
    }
    setCounter(m_totalCount, job.rows.rowCount());

    QString szDir, szTemplate, szExt;
    quint32 nRunId = 0;
    {
        const CRecordLock lock(*lpRec);
        szDir = lpRec->createDir;
        szTemplate = lpRec->createTemplates.value(lpRec->createType);
        szExt = lpRec->createExtensions.value(lpRec->createType);
        nRunId = lpRec->runId;
    }
    // The rows foresaw their paths in the folder the settings led to when they
    // were shown; the one made may be another numbered other of the product
    // sub-folder, or none where a level of it is someone else's.
    m_refusedDir.clear();
    m_subFolder.clear();
    // Checked once, the folder is held: each entry is made by name through the
    // hold, never by a path someone may point elsewhere meanwhile.
    m_folderHeld = CHeldFolder();
    m_folderCode = WinError::Success;
    if (!szDir.isEmpty()) {
        QString szFolder;
        if (job.settings.autoCreateDir)
            m_subFolder = QDir::cleanPath(job.settings.outputFolder(szDir));
        const QString szForeseen = withSeparator(job.settings.foreseenOutputFolder(szDir));
        m_folderCode = job.settings.makeOutputFolder(szDir, szFolder, nullptr, &m_refusedDir, &m_folderHeld);
        const bool blMade = m_folderCode == WinError::Success;
        // The chosen folder itself is reported as it was given.
        if (job.settings.autoCreateDir)
            szDir = blMade ? withSeparator(szFolder) : szForeseen;
    }
    // The setting type was read on the GUI thread when the run was requested.
    const bool blNumbering = numbersClashes(job.settings);
    m_templateHeld = CHeldFolder();
    m_templateId = CEntryId();
    m_templateCode = WinError::Success;
    if (!szTemplate.isEmpty() && !m_folderHeld.isNull())
        m_templateCode = holdTemplate(szTemplate);

    {
        CNameLimits stLimits;
        CFileRowBatcher stBatcher(job.applier);
        for (int i = 0; i < counter(m_totalCount) && keepGoing(); ++i) {
            const CFileCreatorRow stRow = createRow(job.rows.row(i).values, szDir, szTemplate, szExt, blNumbering,
                                                    stLimits);
            const int nModelRow = job.rows.row(i).modelRow;
            addCounter(m_processedCount);
            if (!stRow.made())
                addCounter(m_failedCount);
            if (stRow.taken)
                addCounter(m_takenCount);
            if (stRow.renumbered || stRow.path != job.rows.row(i).values.value(KeyTarget).toString()) {
                // The row shows the name and folder the entry was made under.
                using namespace FileTableLayout;
                stBatcher.setCell(nModelRow, Create::Name, Qt::DisplayRole, stRow.name);
                stBatcher.setCell(nModelRow, Create::Name, PathRole, stRow.path);
                stBatcher.setCell(nModelRow, Create::Name, NewBaseNameRole, stRow.baseName);
                stBatcher.setCell(nModelRow, Create::Path, Qt::DisplayRole,
                                  locationText(QFileInfo(stRow.path).absolutePath()));
            }
            writeStatusCell(stBatcher, BusinessCreateFile, nModelRow,
                            stRow.made() ? FileTableLayout::StatusSuccess : FileTableLayout::StatusFailure, nRunId,
                            stRow.made() ? tr("Created successfully") : stRow.failure);
        }
    }
    m_clashNumbers.clear();
    // Nothing stays held once the run has ended: a hold keeps its disk from
    // being unmounted.
    m_folderHeld = CHeldFolder();
    m_templateHeld = CHeldFolder();
    m_templateId = CEntryId();
    emit createFinished(szDir);
    endJob();
}

int FileCreator::holdTemplate(const QString &szTemplate)
{
    // Copied by name from its folder, held as the path leads to it (the user's
    // own choice, which may be reached through a link), and proven now the
    // regular file itself: a link there (put in its place in a team folder)
    // would lead anywhere, and what each copy opens is judged this entry.
    IFileSystem &fs = fileSystem();
    int nCode = fs.holdFolder(QFileInfo(szTemplate).absolutePath(), m_templateHeld);
    CEntryStatus stStatus;
    if (nCode == WinError::Success)
        nCode = fs.entryStatusIn(m_templateHeld, QFileInfo(szTemplate).fileName(), stStatus);
    if (nCode == WinError::Success && (stStatus.kind != EmEntryKind::File || stStatus.id.isLink()))
        nCode = WinError::NotRegularFile;
    if (nCode == WinError::Success)
        m_templateId = stStatus.id;
    return nCode;
}

int FileCreator::subFolderPrefix(const QString &szPath) const
{
    // m_subFolder, or m_subFolder(n), followed by a separator.
    if (m_subFolder.isEmpty() || !szPath.startsWith(m_subFolder))
        return 0;
    int n = m_subFolder.size();
    if (n < szPath.size() && szPath.at(n) == QLatin1Char('(')) {
        int nEnd = n + 1;
        while (nEnd < szPath.size() && szPath.at(nEnd).isDigit())
            ++nEnd;
        if (nEnd == n + 1 || nEnd >= szPath.size() || szPath.at(nEnd) != QLatin1Char(')'))
            return 0;
        n = nEnd + 1;
    }
    return n < szPath.size() && szPath.at(n) == QLatin1Char('/') ? n + 1 : 0;
}

CFileCreatorRow FileCreator::createRow(const QVector<QVariant> &stValues, const QString &szDir,
                                      const QString &szTemplate, const QString &szExt, bool blNumbering,
                                      CNameLimits &stLimits)
{
    CFileCreatorRow stRow;
    stRow.name = stValues.value(KeyName).toString();
    stRow.baseName = stValues.value(KeyBaseName).toString();
    stRow.path = stValues.value(KeyTarget).toString();
    const bool blFolder = stValues.value(KeyFolder).toBool();
    stRow.failure = tr("Created unsuccessfully");
    // Names are tested before anything touches the disk.
    if (stRow.path.isEmpty())
        return stRow;
    if (!m_refusedDir.isEmpty()) {
        stRow.failure = foreignFolderText(m_refusedDir);
        return stRow;
    }
    // Nothing is made by a path whose folder was not had and held.
    if (m_folderCode != WinError::Success) {
        stRow.failure = operatorErrorText(m_folderCode, TextSetRename);
        return stRow;
    }
    if (m_folderHeld.isNull())
        return stRow;
    // A row foresaw the product sub-folder it would have gone to when it was
    // shown, maybe a numbered other someone has taken since: its entry goes into
    // the one made.
    const int nForeseen = subFolderPrefix(stRow.path);
    if (nForeseen > 0 && stRow.path.leftRef(nForeseen) != withSeparator(szDir))
        stRow.path = withSeparator(szDir) + stRow.path.mid(nForeseen);
    const EmNameRefusal emRefusal =
        newNameRefusal(stLimits, QFileInfo(stRow.path).path(), QString(), stRow.name, blFolder);
    if (emRefusal != EmNameRefusal::None) {
        stRow.failure = nameRefusalText(emRefusal);
        return stRow;
    }
    if (probeExisting(stRow.path) == EmPathProbe::Taken) {
        if (!blNumbering) {
            // As a rename says of a taken target, and as the preview foresees it.
            stRow.failure = operatorErrorText(WinError::AlreadyExists, TextSetRename);
            stRow.taken = true;
            return stRow;
        }
        const NumberedTarget stFree = m_clashNumbers.next(stRow.path, szDir, stRow.baseName, szExt);
        if (!stFree.found())
            return stRow;
        const EmNameRefusal emNumbered =
            newNameRefusal(stLimits, QFileInfo(stFree.path).path(), QString(), stFree.name, blFolder);
        if (emNumbered != EmNameRefusal::None) {
            stRow.failure = nameRefusalText(emNumbered);
            return stRow;
        }
        m_clashNumbers.noteGiven(stRow.path, stFree);
        stRow.name = stFree.name;
        stRow.baseName = stFree.baseName;
        stRow.path = stFree.path;
        stRow.renumbered = true;
    }
    IFileSystem &stFs = fileSystem();
    // The parents of a folder may be made; the entry itself must be new.
    CHeldFolder parent;
    QString szName;
    int nCode = heldParentOf(stRow.path, blFolder, parent, szName);
    if (nCode == WinError::Success) {
        CHeldFolder made;
        if (blFolder)
            nCode = stFs.makeHeldDirIn(parent, szName, made);
        else if (szTemplate.isEmpty())
            nCode = stFs.createNewFileIn(parent, szName);
        else
            nCode = m_templateCode != WinError::Success
                ? m_templateCode
                : stFs.copyFileIn(m_templateHeld, QFileInfo(szTemplate).fileName(), m_templateId, parent, szName);
    }
    if (nCode == kOutsideTheFolder)
        return stRow;
    if (nCode == WinError::Success) {
        stRow.failure.clear();
        return stRow;
    }
    stRow.renumbered = false;
    // A name or path too long for the file system says which, as the check before does.
    if (nCode == WinError::PathTooLong)
        stRow.failure = operatorErrorText(lengthFailure(nCode, szTemplate, stRow.path), TextSetRename);
    else if (WinError::isTargetTaken(nCode))
        stRow.failure = operatorErrorText(WinError::AlreadyExists, TextSetRename);
    else if (nCode == WinError::FolderMoved)
        stRow.failure = folderMovedText();
    // The template is not the file proven when the run began: said as such.
    else if (nCode == WinError::NotRegularFile || nCode == WinError::EntryReplaced || nCode == WinError::UnprovenDisk
             || nCode == WinError::UnprovenEntry)
        stRow.failure = operatorErrorText(nCode, TextSetRename);
    stRow.taken = WinError::isTargetTaken(nCode);
    return stRow;
}

int FileCreator::heldParentOf(const QString &szPath, bool blMakeLevels, CHeldFolder &stParent, QString &szName) const
{
    IFileSystem &fs = fileSystem();
    const QString szIn = withSeparator(m_folderHeld.path());
    const QString szClean = QDir::cleanPath(szPath);
    if (!szClean.startsWith(szIn) || szClean.size() == szIn.size())
        return kOutsideTheFolder;
    QStringList stLevels = szClean.mid(szIn.size()).split(QLatin1Char('/'));
    szName = stLevels.takeLast();
    stParent = m_folderHeld;
    for (const QString &szLevel : stLevels) {
        CHeldFolder next;
        int nCode = fs.holdFolderIn(stParent, szLevel, next);
        // A missing level of a folder's path is made, as one of the output folder is.
        if (blMakeLevels && (nCode == WinError::FileNotFound || nCode == WinError::PathNotFound))
            nCode = FolderPath::makeLevel(fs, stParent.pathOf(szLevel), stParent, {}, next);
        // Anything but a folder on the way (a link, a file) is not the folder the row names.
        if (nCode == WinError::AlreadyExists)
            nCode = WinError::FolderMoved;
        if (nCode != WinError::Success)
            return nCode;
        stParent = next;
    }
    return WinError::Success;
}

bool FileCreator::numbersClashes(const CJobSettings &stSettings)
{
    return stSettings.settingType == EmSettingType::Custom && stSettings.autoRename;
}

QVector<CFileCellKey> FileCreator::runKeys()
{
    using namespace FileTableLayout;
    // In the order of CreateKey: name, target path, folder flag and new base name.
    return {{Create::Name, Qt::DisplayRole}, {Create::Name, PathRole}, {Create::Name, FolderRole},
            {Create::Name, NewBaseNameRole}};
}

void FileCreator::create(CFileTable &stTable)
{
    createRows(stTable, CFileTableSnapshot::take(stTable.model(), stTable.proxy(), runKeys()));
}

void FileCreator::createRows(CFileTable &stTable, CFileTableSnapshot stRows, bool blStopped)
{
    if (pushJob(CWorkerJob::capture(stTable, std::move(stRows)), blStopped))
        emit sig_create();
}

void FileCreator::disableOperation()
{
    disableJobs();
}

void FileCreator::enableOperation()
{
    enableJobs();
}
