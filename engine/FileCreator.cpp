#include "FileCreator.h"

#include "CFileRowBatcher.h"
#include "ClashNames.h"
#include "FileTableLayout.h"
#include "FileTableRows.h"
#include "OperParamStore.h"
#include "platform/FileSystem.h"
#include "platform/IFileSystem.h"

#include <QDir>

namespace {
// Cells a creation reads of each row, in the order captured by create().
enum CreateKey { KeyName, KeyTarget, KeyFolder, KeyBaseName };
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
    if (job.settings.autoCreateDir)
        szDir = job.settings.outputFolder(szDir) + QLatin1Char('/');
    if (!szDir.isEmpty())
        fileSystem().makePath(szDir);
    // The setting type was read on the GUI thread when the run was requested.
    const bool blNumbering = job.settings.settingType == EmSettingType::Custom && job.settings.autoRename;

    {
        CFileRowBatcher stBatcher(job.applier);
        for (int i = 0; i < counter(m_totalCount) && keepGoing(); ++i) {
            const bool blOk = createRow(job.rows.row(i).values, szDir, szTemplate, szExt, blNumbering);
            addCounter(m_processedCount);
            if (!blOk)
                addCounter(m_failedCount);
            writeStatusCell(stBatcher, BusinessCreateFile, job.rows.row(i).modelRow,
                            blOk ? FileTableLayout::StatusSuccess : FileTableLayout::StatusFailure, nRunId,
                            blOk ? tr("Created successfully") : tr("Created unsuccessfully"));
        }
    }
    m_clashNumbers.clear();
    emit createFinished(szDir);
    endJob();
}

bool FileCreator::createRow(const QVector<QVariant> &stValues, const QString &szDir, const QString &szTemplate,
                            const QString &szExt, bool blNumbering)
{
    const QString szName = stValues.value(KeyName).toString();
    const QString szBase = stValues.value(KeyBaseName).toString();
    QString szTarget = stValues.value(KeyTarget).toString();
    const bool blFolder = stValues.value(KeyFolder).toBool();
    // Names are tested before anything touches the disk.
    if (!isSafeNewName(szName) || szTarget.isEmpty())
        return false;
    if (probeExisting(szTarget) == EmPathProbe::Taken) {
        if (!blNumbering)
            return false;
        const auto it = m_clashNumbers.constFind(szTarget);
        const NumberedTarget stFree =
            findNumberedTarget(szDir, szBase, szExt, it != m_clashNumbers.constEnd() ? *it + 1 : 1);
        if (!stFree.found() || !stFree.fitsPathLimit())
            return false;
        m_clashNumbers.insert(szTarget, stFree.number);
        szTarget = stFree.path;
    }
    IFileSystem &stFs = fileSystem();
    if (blFolder) {
        // The parents may be made; the folder itself must be new.
        const QString szParent = QDir::cleanPath(szTarget + QStringLiteral("/.."));
        return stFs.makePath(szParent) == 0 && stFs.makeDir(szTarget) == 0;
    }
    return szTemplate.isEmpty() ? stFs.createNewFile(szTarget) == 0 : stFs.copyFile(szTemplate, szTarget) == 0;
}

void FileCreator::create(CFileTable &stTable)
{
    using namespace FileTableLayout;
    // In the order of CreateKey: name, target path, folder flag and new base name.
    const QVector<CFileCellKey> stKeys = {
        {Create::Name, Qt::DisplayRole}, {Create::Name, PathRole}, {Create::Name, FolderRole},
        {Create::Name, NewBaseNameRole}};
    if (pushJob(CWorkerJob::capture(stTable, stKeys)))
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
