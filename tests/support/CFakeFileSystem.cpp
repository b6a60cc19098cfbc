#include "CFakeFileSystem.h"

#include "FileSystem.h"

CFakeFileSystem::CFakeFileSystem(IFileSystem *lpBelow)
    : m_lpBelow(lpBelow)
    , m_lpPrevious(setFileSystem(this))
{
}

CFakeFileSystem::~CFakeFileSystem()
{
    setFileSystem(m_lpPrevious);
    // The workers' last calls wrote the rules and calls under the lock: taking
    // it orders them before the members go.
    const std::lock_guard<std::mutex> lock(m_mutex);
}

IFileSystem &CFakeFileSystem::below() const
{
    return m_lpBelow ? *m_lpBelow : nativeFileSystem();
}

void CFakeFileSystem::failWith(const QString &szOperation, const QString &szPathPart, int nCode, int nTimes)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stRules.append({szOperation, szPathPart, nCode, nTimes});
}

void CFakeFileSystem::afterNext(const QString &szOperation, std::function<void(const QString &)> fnHook)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stHooks.append({szOperation, false, std::move(fnHook)});
}

void CFakeFileSystem::beforeNext(const QString &szOperation, std::function<void(const QString &)> fnHook)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stHooks.append({szOperation, true, std::move(fnHook)});
}

void CFakeFileSystem::runHook(const QString &szOperation, bool blBefore, const QString &szPath)
{
    std::function<void(const QString &)> fnHook;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (int i = 0; i < m_stHooks.size() && !fnHook; ++i) {
            if (m_stHooks.at(i).szOperation == szOperation && m_stHooks.at(i).blBefore == blBefore)
                fnHook = m_stHooks.takeAt(i).fn;
        }
    }
    if (fnHook)
        fnHook(szPath);
}

int CFakeFileSystem::after(const QString &szOperation, const QString &szPath, int nCode)
{
    runHook(szOperation, false, szPath);
    return nCode;
}

void CFakeFileSystem::before(const QString &szOperation, const QString &szPath)
{
    runHook(szOperation, true, szPath);
}

QStringList CFakeFileSystem::calls() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_stCalls;
}

void CFakeFileSystem::clearCalls()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stCalls.clear();
}

bool CFakeFileSystem::answer(const QString &szOperation, const QString &szPath, const QString &szPath2,
                             int &nCode)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stCalls << (szPath2.isNull() ? QStringLiteral("%1 %2").arg(szOperation, szPath)
                                   : QStringLiteral("%1 %2 -> %3").arg(szOperation, szPath, szPath2));
    for (int i = 0; i < m_stRules.size(); ++i) {
        Rule &st = m_stRules[i];
        if (st.szOperation != szOperation || !szPath.contains(st.szPathPart))
            continue;
        nCode = st.nCode;
        if (st.nTimes > 0 && --st.nTimes == 0)
            m_stRules.removeAt(i);
        return true;
    }
    return false;
}

int CFakeFileSystem::moveFile(const QString &szExisting, const QString &szNew)
{
    int nCode = 0;
    if (answer(QStringLiteral("moveFile"), szExisting, szNew, nCode))
        return nCode;
    before(QStringLiteral("moveFile"), szNew);
    return below().moveFile(szExisting, szNew);
}

int CFakeFileSystem::copyFile(const QString &szExisting, const QString &szNew, CEntryId *lpMade)
{
    int nCode = 0;
    if (answer(QStringLiteral("copyFile"), szExisting, szNew, nCode))
        return nCode;
    before(QStringLiteral("copyFile"), szNew);
    return below().copyFile(szExisting, szNew, lpMade);
}

int CFakeFileSystem::removeIfProven(const QString &szPath, const QString &szTag,
                                    const AsideProof &fnProve, QString *lpLeftAt, bool *lpTaken)
{
    int nCode = 0;
    return answer(QStringLiteral("removeIfProven"), szPath, QString(), nCode)
        ? nCode
        : after(QStringLiteral("removeIfProven"), szPath,
                below().removeIfProven(szPath, szTag, fnProve, lpLeftAt, lpTaken));
}

int CFakeFileSystem::setFileTimes(const QString &szPath, const QDateTime &dtCreation, const QDateTime &dtLastWrite,
                                  const QDateTime &dtLastAccess, const CSubMillis &stSubMillis,
                                  const CEntryId &stOnlyIf, CTimesChange *lpChange)
{
    int nCode = 0;
    return answer(QStringLiteral("setFileTimes"), szPath, QString(), nCode)
        ? nCode
        : below().setFileTimes(szPath, dtCreation, dtLastWrite, dtLastAccess, stSubMillis, stOnlyIf,
                                          lpChange);
}

bool CFakeFileSystem::canSetCreationTime(const QDateTime &dtPresent, const QDateTime &dtWanted) const
{
    return below().canSetCreationTime(dtPresent, dtWanted);
}

int CFakeFileSystem::makeDir(const QString &szPath)
{
    int nCode = 0;
    if (answer(QStringLiteral("makeDir"), szPath, QString(), nCode))
        return nCode;
    before(QStringLiteral("makeDir"), szPath);
    return below().makeDir(szPath);
}

int CFakeFileSystem::makePath(const QString &szPath)
{
    int nCode = 0;
    return answer(QStringLiteral("makePath"), szPath, QString(), nCode) ? nCode : below().makePath(szPath);
}

int CFakeFileSystem::createNewFile(const QString &szPath, CEntryId *lpMade)
{
    int nCode = 0;
    if (answer(QStringLiteral("createNewFile"), szPath, QString(), nCode))
        return nCode;
    before(QStringLiteral("createNewFile"), szPath);
    return after(QStringLiteral("createNewFile"), szPath, below().createNewFile(szPath, lpMade));
}

int CFakeFileSystem::writeFile(const QString &szPath, const QByteArray &szData, const CEntryId &stOnlyIf)
{
    int nCode = 0;
    return answer(QStringLiteral("writeFile"), szPath, QString(), nCode)
        ? nCode : after(QStringLiteral("writeFile"), szPath, below().writeFile(szPath, szData, stOnlyIf));
}

int CFakeFileSystem::entryKind(const QString &szPath, EmEntryKind &emKind)
{
    int nCode = 0;
    return answer(QStringLiteral("entryKind"), szPath, QString(), nCode)
        ? nCode : below().entryKind(szPath, emKind);
}

int CFakeFileSystem::entryId(const QString &szPath, CEntryId &stId)
{
    int nCode = 0;
    return answer(QStringLiteral("entryId"), szPath, QString(), nCode)
        ? nCode : below().entryId(szPath, stId);
}

int CFakeFileSystem::madeEntryId(const QString &szPath, CEntryId &stId)
{
    int nCode = 0;
    return answer(QStringLiteral("madeEntryId"), szPath, QString(), nCode)
        ? nCode : below().madeEntryId(szPath, stId);
}

int CFakeFileSystem::sameContents(const QString &szPath, const QString &szOther, bool &blSame,
                                  const std::function<bool()> &fnKeepGoing)
{
    int nCode = 0;
    return answer(QStringLiteral("sameContents"), szPath, szOther, nCode)
        ? nCode : below().sameContents(szPath, szOther, blSame, fnKeepGoing);
}

int CFakeFileSystem::bytesDigest(const QString &szPath, CBytesDigest &stDigest,
                                 const std::function<bool()> &fnKeepGoing)
{
    int nCode = 0;
    return answer(QStringLiteral("bytesDigest"), szPath, QString(), nCode)
        ? nCode : below().bytesDigest(szPath, stDigest, fnKeepGoing);
}

int CFakeFileSystem::listDir(const QString &szPath, QList<CDirEntry> &stEntries)
{
    int nCode = 0;
    return answer(QStringLiteral("listDir"), szPath, QString(), nCode)
        ? nCode : below().listDir(szPath, stEntries);
}

namespace {

// A listing whose pieces the fake records; read from the real one.
class CFakeDirStream : public IDirStream
{
public:
    CFakeDirStream(std::function<void()> fnRead, std::unique_ptr<IDirStream> lpStream)
        : m_noteRead(std::move(fnRead))
        , m_stream(std::move(lpStream))
    {
    }

    bool read(int nMost, QList<CDirEntry> &stEntries) override
    {
        m_noteRead();
        return m_stream->read(nMost, stEntries);
    }
    int code() const override { return m_stream->code(); }

private:
    std::function<void()> m_noteRead;
    std::unique_ptr<IDirStream> m_stream;
};

} // namespace

int CFakeFileSystem::openDirStream(const QString &szPath, std::unique_ptr<IDirStream> &lpStream)
{
    lpStream.reset();
    int nCode = 0;
    if (answer(QStringLiteral("openDirStream"), szPath, QString(), nCode))
        return nCode;
    std::unique_ptr<IDirStream> lpReal;
    nCode = below().openDirStream(szPath, lpReal);
    if (lpReal) {
        lpStream = std::make_unique<CFakeDirStream>(
            [this, szPath] {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_stCalls << QStringLiteral("readDirStream ") + szPath;
            },
            std::move(lpReal));
    }
    return nCode;
}

int CFakeFileSystem::readLink(const QString &szPath, QString &szTarget)
{
    int nCode = 0;
    return answer(QStringLiteral("readLink"), szPath, QString(), nCode)
        ? nCode : below().readLink(szPath, szTarget);
}

int CFakeFileSystem::makeLink(const QString &szTarget, const QString &szPath, CEntryId *lpMade)
{
    int nCode = 0;
    return answer(QStringLiteral("makeLink"), szPath, QString(), nCode)
        ? nCode : after(QStringLiteral("makeLink"), szPath, below().makeLink(szTarget, szPath, lpMade));
}

int CFakeFileSystem::realPath(const QString &szPath, QString &szReal)
{
    int nCode = 0;
    return answer(QStringLiteral("realPath"), szPath, QString(), nCode)
        ? nCode : below().realPath(szPath, szReal);
}

int CFakeFileSystem::entryStatus(const QString &szPath, CEntryStatus &stStatus)
{
    int nCode = 0;
    return answer(QStringLiteral("entryStatus"), szPath, QString(), nCode)
        ? nCode : below().entryStatus(szPath, stStatus);
}

int CFakeFileSystem::setFileMode(const QString &szPath, int nMode, const CEntryId &stOnlyIf)
{
    int nCode = 0;
    return answer(QStringLiteral("setFileMode"), szPath, QString(), nCode) ? nCode
                                                                         : below().setFileMode(szPath, nMode, stOnlyIf);
}

// A held file whose writes and emptying the fake answers and hooks; the rest goes to the real one.
class CFakeHeldFile : public IHeldFile
{
public:
    CFakeHeldFile(CFakeFileSystem &stFake, const QString &szPath, std::unique_ptr<IHeldFile> lpHeld)
        : m_fake(stFake)
        , m_path(szPath)
        , m_held(std::move(lpHeld))
    {
    }

    int writeBytes(const QByteArray &szData) override
    {
        return hooked(QStringLiteral("writeHeldFile"), [&] { return m_held->writeBytes(szData); });
    }
    int closeCopy() override
    {
        return hooked(QStringLiteral("closeHeldFileCopy"), [&] { return m_held->closeCopy(); });
    }
    int empty() override
    {
        return hooked(QStringLiteral("emptyHeldFile"), [&] { return m_held->empty(); });
    }
    int isAt(const QString &szPath, bool &blAt) override { return m_held->isAt(szPath, blAt); }
    int identity(CEntryId &stId) override { return m_held->identity(stId); }

private:
    // szOperation's hooks around the real call fnCall, unless a rule answers it.
    int hooked(const QString &szOperation, const std::function<int()> &fnCall)
    {
        m_fake.before(szOperation, m_path);
        int nCode = 0;
        return m_fake.answer(szOperation, m_path, QString(), nCode) ? nCode
                                                                    : m_fake.after(szOperation, m_path, fnCall());
    }

    CFakeFileSystem &m_fake;
    QString m_path;
    std::unique_ptr<IHeldFile> m_held;
};

int CFakeFileSystem::createHeldFile(const QString &szPath, std::unique_ptr<IHeldFile> &lpHeld)
{
    lpHeld.reset();
    int nCode = 0;
    if (answer(QStringLiteral("createHeldFile"), szPath, QString(), nCode))
        return nCode;
    std::unique_ptr<IHeldFile> lpReal;
    before(QStringLiteral("createHeldFile"), szPath);
    nCode = below().createHeldFile(szPath, lpReal);
    if (lpReal)
        lpHeld = std::make_unique<CFakeHeldFile>(*this, szPath, std::move(lpReal));
    return after(QStringLiteral("createHeldFile"), szPath, nCode);
}

// An opened file whose digests the fake records and answers.
class CFakeOpenedFile : public IOpenedFile
{
public:
    CFakeOpenedFile(CFakeFileSystem &stFake, const QString &szPath, std::unique_ptr<IOpenedFile> lpFile)
        : m_fake(stFake)
        , m_path(szPath)
        , m_file(std::move(lpFile))
    {
    }

    int bytesDigest(CBytesDigest &stDigest, const std::function<bool()> &fnKeepGoing) override
    {
        int nCode = 0;
        return m_fake.answer(QStringLiteral("openedDigest"), m_path, QString(), nCode)
            ? nCode : m_file->bytesDigest(stDigest, fnKeepGoing);
    }
    int identity(CEntryId &stId) override { return m_file->identity(stId); }

private:
    CFakeFileSystem &m_fake;
    QString m_path;
    std::unique_ptr<IOpenedFile> m_file;
};

int CFakeFileSystem::openFile(const QString &szPath, std::unique_ptr<IOpenedFile> &lpFile)
{
    lpFile.reset();
    int nCode = 0;
    if (answer(QStringLiteral("openFile"), szPath, QString(), nCode))
        return nCode;
    std::unique_ptr<IOpenedFile> lpReal;
    nCode = below().openFile(szPath, lpReal);
    if (lpReal)
        lpFile = std::make_unique<CFakeOpenedFile>(*this, szPath, std::move(lpReal));
    return nCode;
}

int CFakeFileSystem::replaceEntry(const QString &szNew, const QString &szPath)
{
    int nCode = 0;
    return answer(QStringLiteral("replaceEntry"), szNew, szPath, nCode)
        ? nCode : below().replaceEntry(szNew, szPath);
}

int CFakeFileSystem::makeHeldDir(const QString &szPath, CHeldFolder &stHeld, CEntryId *lpMade)
{
    int nCode = 0;
    if (answer(QStringLiteral("makeHeldDir"), szPath, QString(), nCode))
        return nCode;
    before(QStringLiteral("makeHeldDir"), szPath);
    return after(QStringLiteral("makeHeldDir"), szPath, below().makeHeldDir(szPath, stHeld, lpMade));
}

int CFakeFileSystem::markHeldDir(const QString &szPath, const CHeldFolder &stHeld, const QByteArray &szMark)
{
    int nCode = 0;
    return answer(QStringLiteral("markHeldDir"), szPath, QString(), nCode)
        ? nCode : below().markHeldDir(szPath, stHeld, szMark);
}

int CFakeFileSystem::holdDir(const QString &szPath, CHeldFolder &stHeld, CEntryId &stId, QByteArray &szMark)
{
    int nCode = 0;
    return answer(QStringLiteral("holdDir"), szPath, QString(), nCode)
        ? nCode : below().holdDir(szPath, stHeld, stId, szMark);
}

int CFakeFileSystem::isHeldFolder(const QString &szPath, const CHeldFolder &stHeld, bool &blSame)
{
    int nCode = 0;
    return answer(QStringLiteral("isHeldFolder"), szPath, QString(), nCode)
        ? nCode : below().isHeldFolder(szPath, stHeld, blSame);
}

int CFakeFileSystem::removeHeldDir(const QString &szPath, const CHeldFolder &stHeld)
{
    int nCode = 0;
    return answer(QStringLiteral("removeHeldDir"), szPath, QString(), nCode)
        ? nCode : below().removeHeldDir(szPath, stHeld);
}

int CFakeFileSystem::holdFolder(const QString &szPath, CHeldFolder &stHeld)
{
    int nCode = 0;
    return answer(QStringLiteral("holdFolder"), szPath, QString(), nCode) ? nCode : below().holdFolder(szPath, stHeld);
}

int CFakeFileSystem::holdOwnFolder(const QString &szPath, CHeldFolder &stHeld, const CEntryId &stThen)
{
    int nCode = 0;
    if (answer(QStringLiteral("holdOwnFolder"), szPath, QString(), nCode))
        return nCode;
    return after(QStringLiteral("holdOwnFolder"), szPath, below().holdOwnFolder(szPath, stHeld, stThen));
}

// Anchors are the native file system's, per thread: passed through unrecorded.
int CFakeFileSystem::anchorFolder(const QString &szFolder, const CHeldFolder &stHeld)
{
    return below().anchorFolder(szFolder, stHeld);
}

void CFakeFileSystem::releaseFolder(const QString &szFolder)
{
    below().releaseFolder(szFolder);
}
