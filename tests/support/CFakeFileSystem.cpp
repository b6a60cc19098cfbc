/*
 * Puts a recording, scriptable layer over a file system so tests can force errors and change the
 * disk at exact moments. A call usually goes through answer(), which logs it and looks for a rule;
 * if none matches, the call goes on to below(), with any waiting hook run just before or after it.
 * Calls on held folders share that path through held(), while streams and file objects handed out
 * are wrapped so that later reads and writes report back too. Rules, hooks and the log are shared
 * between threads under one mutex, which is never held while a hook or the lower file system runs.
 */
#include "CFakeFileSystem.h"

#include "CLinuxFileSystem.h"
#include "FileSystem.h"

#include <QFile>

#include <cerrno>

namespace {

// The real file system, whose moments within a call run the fake's hooks.
class CHookedNative : public CLinuxFileSystem
{
public:
    explicit CHookedNative(std::function<void(const QString &, const QString &)> fnBefore)
        : m_before(std::move(fnBefore))
    {
    }

protected:
    // The hook runs before the base class starts its work here, so a change the hook makes to the
    // folder is already on disk when the base class opens it.
    int openFolderToMakeIn(const QByteArray &szPath, QByteArray &szName) override
    {
        m_before(QStringLiteral("openFolderToMakeIn"), QFile::decodeName(szPath));
        return CLinuxFileSystem::openFolderToMakeIn(szPath, szName);
    }
    // In a held folder, the entry is made on its descriptor, opened long before:
    // the moment is that of the making, after every look at the folder.
    int makeDirIn(int fdParent, const QByteArray &szName, unsigned nMode) override
    {
        madeIn(fdParent, szName);
        return CLinuxFileSystem::makeDirIn(fdParent, szName, nMode);
    }
    int makeLinkIn(const QByteArray &szTarget, int fdParent, const QByteArray &szName) override
    {
        madeIn(fdParent, szName);
        return CLinuxFileSystem::makeLinkIn(szTarget, fdParent, szName);
    }
    int openNewIn(int fdParent, const QByteArray &szName, int nAccess) override
    {
        madeIn(fdParent, szName);
        return CLinuxFileSystem::openNewIn(fdParent, szName, nAccess);
    }

private:
    // Reports under the same operation name as openFolderToMakeIn(), so one waiting hook catches
    // whichever of the two moments comes first. Only a descriptor is known here, so the folder's
    // path is read back from its link in /proc: descriptor 7 open on /tmp/a with the name b gives
    // /tmp/a/b. A folder renamed since it was opened is reported under its present path.
    void madeIn(int fdParent, const QByteArray &szName)
    {
        // Reading the link and running the hook both make system calls that may change errno; it
        // is put back so that the base class goes on with the value it had.
        const int nSaved = errno;
        m_before(QStringLiteral("openFolderToMakeIn"),
                 QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fdParent)) + '/' + QFile::decodeName(szName));
        errno = nSaved;
    }

    std::function<void(const QString &, const QString &)> m_before;
};

} // namespace

// Takes the place of the current file system and keeps the one it replaced for the destructor.
// Because each fake puts back what it found, nested fakes must end in the reverse order of their
// making. The hooked native system is made even when lpBelow is given, but below() then passes it
// over, and no "openFolderToMakeIn" hook added to this fake runs.
CFakeFileSystem::CFakeFileSystem(IFileSystem *lpBelow)
    : m_lpBelow(lpBelow)
    , m_native(std::make_unique<CHookedNative>(
          [this](const QString &szOperation, const QString &szPath) { before(szOperation, szPath); }))
    , m_lpPrevious(setFileSystem(this))
{
}

CFakeFileSystem::~CFakeFileSystem()
{
    // Put back first, so that code asking for the current file system from here on no longer gets
    // this object while it is being taken down.
    setFileSystem(m_lpPrevious);
    // The workers' last calls wrote the rules and calls under the lock: taking
    // it orders them before the members go.
    const std::lock_guard<std::mutex> lock(m_mutex);
}

// The fake does not own lpBelow, which must live as long as calls can arrive here; the native one
// belongs to the fake.
IFileSystem &CFakeFileSystem::below() const
{
    return m_lpBelow ? *m_lpBelow : *m_native;
}

// Rules are tried in the order they were added, so a narrow rule must come before a broad one.
// With ("moveFile", "a", 5, 2) and then ("moveFile", "", 32), the first two moves from a path
// containing "a" return 5, and other moves, or later ones, return 32. A count below 1 is not
// counted down, so such a rule stays for the fake's life.
void CFakeFileSystem::failWith(const QString &szOperation, const QString &szPathPart, int nCode, int nTimes)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stRules.append({szOperation, szPathPart, nCode, nTimes});
}

// Hooks for the same operation and side run in the order they were added, one at each such moment,
// whatever the path. A hook whose operation has no such moment just stays in the list: moveFile(),
// for example, runs no hook after it, while moveIn() does.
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
    // The hook is taken out of the list under the lock but called after the lock is released. A
    // hook may itself use this file system, and answer() would then lock the same mutex again,
    // which a std::mutex does not allow. Taking it out first also keeps such a nested call from
    // running the same hook twice.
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

// Callers pass the lower call itself as the nCode argument. C++ evaluates arguments before
// entering the function, so the real work is finished when the hook runs. The hook runs whether
// that work succeeded or not, and cannot change the code returned.
int CFakeFileSystem::after(const QString &szOperation, const QString &szPath, int nCode)
{
    runHook(szOperation, false, szPath);
    return nCode;
}

void CFakeFileSystem::before(const QString &szOperation, const QString &szPath)
{
    runHook(szOperation, true, szPath);
}

// Returns a copy made under the lock, so workers may go on adding calls while a test reads it.
QStringList CFakeFileSystem::calls() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_stCalls;
}

// Empties the log only; rules with their remaining counts and waiting hooks stay as they are.
void CFakeFileSystem::clearCalls()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stCalls.clear();
}

// The call is logged before any rule is looked at, so a call that a rule fails still shows in
// calls(). Operation names must match exactly, and the path part is looked for in szPath alone: a
// rule for "b" does not catch a move from /t/a to /t/b. A null szPath2 means the operation has one
// path. Without a match nCode is left untouched.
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
        // Copied before the count is lowered, since st refers to the list element that removeAt()
        // may delete. With nTimes 2, the first match leaves 1, the second reaches 0 and drops the
        // rule, and the third call finds it gone.
        nCode = st.nCode;
        if (st.nTimes > 0 && --st.nTimes == 0)
            m_stRules.removeAt(i);
        return true;
    }
    return false;
}

// The rule is matched against the source, but the hook gets the target, the place where another
// process could get in the way. A call answered by a rule returns before the hook, which keeps
// waiting for a move that is really made.
int CFakeFileSystem::moveFile(const QString &szExisting, const QString &szNew)
{
    int nCode = 0;
    if (answer(QStringLiteral("moveFile"), szExisting, szNew, nCode))
        return nCode;
    before(QStringLiteral("moveFile"), szNew);
    return below().moveFile(szExisting, szNew);
}

// Has a hook after the call but none before it; removeIfProvenIn() runs both under the same name.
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

// A question only, passed straight down: it is neither logged nor open to a rule.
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
    // fnRead holds a pointer to the fake, so a stream must not be read after the fake that opened
    // it has gone.
    CFakeDirStream(std::function<void()> fnRead, std::unique_ptr<IDirStream> lpStream)
        : m_noteRead(std::move(fnRead))
        , m_stream(std::move(lpStream))
    {
    }

    bool read(int nMost, QList<CDirEntry> &stEntries) override
    {
        // Noted before the read, so a piece that yields nothing or fails is counted as well.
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
    // Cleared first, so that a call answered by a rule cannot leave the caller with a stream from
    // an earlier call.
    lpStream.reset();
    int nCode = 0;
    if (answer(QStringLiteral("openDirStream"), szPath, QString(), nCode))
        return nCode;
    std::unique_ptr<IDirStream> lpReal;
    nCode = below().openDirStream(szPath, lpReal);
    if (lpReal) {
        lpStream = std::make_unique<CFakeDirStream>(
            [this, szPath] {
                // Written to the log directly and not through answer(), so a rule for
                // "readDirStream" has no effect. The lock is needed because the read may come from
                // another thread than the test's.
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_stCalls << QStringLiteral("readDirStream ") + szPath;
            },
            std::move(lpReal));
    }
    return nCode;
}

int CFakeFileSystem::listKindsOf(const QString &szPath, const QVector<QStringView> &stNames, int nMostEntries,
                                 QVector<EmEntryKind> &stKinds)
{
    // Sized and filled before anything can return: with three names, a call failed by a rule still
    // leaves three None entries, one for each name.
    stKinds.fill(EmEntryKind::None, stNames.size());
    // Runs ahead of answer(), unlike in most calls here, so the hook is used up even when a rule
    // then answers, and the call is logged only after the hook has ended.
    before(QStringLiteral("listKindsOf"), szPath);
    int nCode = 0;
    return answer(QStringLiteral("listKindsOf"), szPath, QString(), nCode)
        ? nCode : below().listKindsOf(szPath, stNames, nMostEntries, stKinds);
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
    // Keeps a reference to the fake, which must outlive the held file. The path is the one the
    // file was made at and is not updated, so rules and log entries keep using it even if the file
    // is moved.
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
        // The hook before runs even if a rule then answers, so a test can change the disk and fail
        // the write at the same moment. The hook after runs only when the real call was made, and
        // stays waiting otherwise.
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
    // Wrapped only when a file was really made, so a failure leaves lpHeld null. This is done
    // before the hook after runs, so that hook finds the file made and still held open.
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
        // A rule for "openedDigest" fails the reading of a file that opened well; a rule for
        // "openFile" stops it from being opened at all.
        if (m_fake.answer(QStringLiteral("openedDigest"), m_path, QString(), nCode))
            return nCode;
        m_fake.before(QStringLiteral("openedDigest"), m_path);
        return m_file->bytesDigest(stDigest, fnKeepGoing);
    }
    int identity(CEntryId &stId) override { return m_file->identity(stId); }

private:
    CFakeFileSystem &m_fake;
    QString m_path;
    std::unique_ptr<IOpenedFile> m_file;
};

int CFakeFileSystem::openFileIn(const CHeldFolder &stIn, const QString &szName, std::unique_ptr<IOpenedFile> &lpFile)
{
    // Cleared outside the function given to held(), because that function does not run when a rule
    // answers.
    lpFile.reset();
    const QString szPath = stIn.pathOf(szName);
    return held(QStringLiteral("openFile"), szPath, QString(), [&]() {
        std::unique_ptr<IOpenedFile> lpReal;
        const int nCode = below().openFileIn(stIn, szName, lpReal);
        if (lpReal)
            lpFile = std::make_unique<CFakeOpenedFile>(*this, szPath, std::move(lpReal));
        return nCode;
    });
}

// Logged as new entry -> replaced path, with rules matched against the new entry's path. No hook
// runs around it.
int CFakeFileSystem::replaceEntry(const QString &szNew, const QString &szPath)
{
    int nCode = 0;
    return answer(QStringLiteral("replaceEntry"), szNew, szPath, nCode)
        ? nCode : below().replaceEntry(szNew, szPath);
}

// Rules and the log use the szPath passed in, not the path kept in stHeld, which may differ.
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
    if (answer(QStringLiteral("holdFolder"), szPath, QString(), nCode))
        return nCode;
    before(QStringLiteral("holdFolder"), szPath);
    return after(QStringLiteral("holdFolder"), szPath, below().holdFolder(szPath, stHeld));
}

int CFakeFileSystem::holdOwnFolder(const QString &szPath, CHeldFolder &stHeld, const CEntryId &stThen)
{
    int nCode = 0;
    if (answer(QStringLiteral("holdOwnFolder"), szPath, QString(), nCode))
        return nCode;
    before(QStringLiteral("holdOwnFolder"), szPath);
    return after(QStringLiteral("holdOwnFolder"), szPath, below().holdOwnFolder(szPath, stHeld, stThen));
}

// Moving /a/x to /b/y is logged as "moveFile /a/x -> /b/y" and matched by rules on /a/x, while
// both hooks get /b/y. When a rule answers, neither hook runs and fnBelow is not called, so the
// caller's output arguments keep the values they had.
int CFakeFileSystem::held(const QString &szOperation, const QString &szPath, const QString &szPath2,
                          const std::function<int()> &fnBelow)
{
    int nCode = 0;
    if (answer(szOperation, szPath, szPath2, nCode))
        return nCode;
    // A move or copy is hooked at its target, as its path counterpart is.
    const QString &szHooked = szPath2.isNull() ? szPath : szPath2;
    before(szOperation, szHooked);
    return after(szOperation, szHooked, fnBelow());
}

// Shares the name "moveFile" with the path version, so a rule's count runs over both: with nTimes
// 1, whichever is called first uses it up.
int CFakeFileSystem::moveIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
                            const CHeldFolder &stTo, const QString &szNewName, CEntryId *lpMoved)
{
    return held(QStringLiteral("moveFile"), stFrom.pathOf(szName), stTo.pathOf(szNewName),
                [&]() { return below().moveIn(stFrom, szName, stProven, stTo, szNewName, lpMoved); });
}

int CFakeFileSystem::copyFileIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
                                const CHeldFolder &stTo, const QString &szNewName, CEntryId *lpMade)
{
    return held(QStringLiteral("copyFile"), stFrom.pathOf(szName), stTo.pathOf(szNewName),
                [&]() { return below().copyFileIn(stFrom, szName, stProven, stTo, szNewName, lpMade); });
}

int CFakeFileSystem::entryIdIn(const CHeldFolder &stIn, const QString &szName, CEntryId &stId)
{
    return held(QStringLiteral("entryId"), stIn.pathOf(szName), QString(),
                [&]() { return below().entryIdIn(stIn, szName, stId); });
}

// Has its own name, so a rule that fails "entryId" leaves this look alone, and the other way
// round.
int CFakeFileSystem::madeEntryIdIn(const CHeldFolder &stIn, const QString &szName, CEntryId &stId)
{
    return held(QStringLiteral("madeEntryId"), stIn.pathOf(szName), QString(),
                [&]() { return below().madeEntryIdIn(stIn, szName, stId); });
}

int CFakeFileSystem::entryStatusIn(const CHeldFolder &stIn, const QString &szName, CEntryStatus &stStatus)
{
    return held(QStringLiteral("entryStatus"), stIn.pathOf(szName), QString(),
                [&]() { return below().entryStatusIn(stIn, szName, stStatus); });
}

int CFakeFileSystem::heldFolderId(const CHeldFolder &stHeld, CEntryId &stId)
{
    return held(QStringLiteral("heldFolderId"), stHeld.path(), QString(),
                [&]() { return below().heldFolderId(stHeld, stId); });
}

int CFakeFileSystem::heldFolderPlace(const CHeldFolder &stHeld, int &nMode, CEntryId &stParent,
                                     CHeldFolder *lpAbove)
{
    return held(QStringLiteral("heldFolderPlace"), stHeld.path(), QString(),
                [&]() { return below().heldFolderPlace(stHeld, nMode, stParent, lpAbove); });
}

// Rules for "holdFolder" do not reach this call, since names are compared whole;
// holdOwnFolderIn(), in contrast, shares the name of its path version.
int CFakeFileSystem::holdFolderIn(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld)
{
    return held(QStringLiteral("holdFolderIn"), stIn.pathOf(szName), QString(),
                [&]() { return below().holdFolderIn(stIn, szName, stHeld); });
}

int CFakeFileSystem::removeIfProvenIn(const CHeldFolder &stIn, const QString &szName, const QString &szTag,
                                      const AsideProof &fnProve, QString *lpLeftAt, bool *lpTaken)
{
    return held(QStringLiteral("removeIfProven"), stIn.pathOf(szName), QString(), [&]() {
        return below().removeIfProvenIn(stIn, szName, szTag, fnProve, lpLeftAt, lpTaken);
    });
}

int CFakeFileSystem::sameContentsIn(const CHeldFolder &stIn, const QString &szName, const QString &szOther,
                                    bool &blSame, const std::function<bool()> &fnKeepGoing)
{
    // Recorded as its path counterpart, with what it is compared with; hooked at the entry in the hold.
    const QString szPath = stIn.pathOf(szName);
    // The steps of held() are written out here because held() would give the hooks its second
    // path. That would be szOther, while a test wants to change the entry inside the held folder.
    int nCode = 0;
    if (answer(QStringLiteral("sameContents"), szPath, szOther, nCode))
        return nCode;
    before(QStringLiteral("sameContents"), szPath);
    return after(QStringLiteral("sameContents"), szPath,
                 below().sameContentsIn(stIn, szName, szOther, blSame, fnKeepGoing));
}

int CFakeFileSystem::holdOwnFolderIn(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld)
{
    return held(QStringLiteral("holdOwnFolder"), stIn.pathOf(szName), QString(),
                [&]() { return below().holdOwnFolderIn(stIn, szName, stHeld); });
}

int CFakeFileSystem::listHeldDir(const CHeldFolder &stHeld, QList<CDirEntry> &stEntries)
{
    return held(QStringLiteral("listDir"), stHeld.path(), QString(),
                [&]() { return below().listHeldDir(stHeld, stEntries); });
}

int CFakeFileSystem::makeHeldDirIn(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld,
                                   CEntryId *lpMade, int nMode)
{
    return held(QStringLiteral("makeHeldDir"), stIn.pathOf(szName), QString(),
                [&]() { return below().makeHeldDirIn(stIn, szName, stHeld, lpMade, nMode); });
}

int CFakeFileSystem::createNewFileIn(const CHeldFolder &stIn, const QString &szName, CEntryId *lpMade)
{
    return held(QStringLiteral("createNewFile"), stIn.pathOf(szName), QString(),
                [&]() { return below().createNewFileIn(stIn, szName, lpMade); });
}

int CFakeFileSystem::createHeldFileIn(const CHeldFolder &stIn, const QString &szName,
                                      std::unique_ptr<IHeldFile> &lpHeld)
{
    // As in openFileIn(), cleared here so that a rule's answer leaves no old file behind; the new
    // one is wrapped before the hook after runs.
    lpHeld.reset();
    const QString szPath = stIn.pathOf(szName);
    return held(QStringLiteral("createHeldFile"), szPath, QString(), [&]() {
        std::unique_ptr<IHeldFile> lpReal;
        const int nCode = below().createHeldFileIn(stIn, szName, lpReal);
        if (lpReal)
            lpHeld = std::make_unique<CFakeHeldFile>(*this, szPath, std::move(lpReal));
        return nCode;
    });
}

// Only the new link's path is logged and matched, so a rule must name the target here, where
// moveIn() and copyFileIn() match on the source.
int CFakeFileSystem::copyLinkIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
                                const CHeldFolder &stTo, const QString &szNewName, CEntryId *lpMade)
{
    return held(QStringLiteral("makeLink"), stTo.pathOf(szNewName), QString(),
                [&]() { return below().copyLinkIn(stFrom, szName, stProven, stTo, szNewName, lpMade); });
}
