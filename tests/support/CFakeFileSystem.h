#pragma once

#include "IFileSystem.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>

// A file system for tests: installs itself while it lives, records every call, and
// answers chosen calls with chosen Windows codes. Calls without a chosen answer
// go to the native file system (or lpBelow, another stand-in), so the tests still
// work on real folders.
class CFakeFileSystem : public IFileSystem
{
public:
    explicit CFakeFileSystem(IFileSystem *lpBelow = nullptr);
    ~CFakeFileSystem() override;

    // The next nTimes calls of szOperation ("moveFile", "copyFile", ...) whose first
    // path contains szPathPart (empty: any) return nCode without touching the disk;
    // nTimes -1: every such call.
    void failWith(const QString &szOperation, const QString &szPathPart, int nCode, int nTimes = -1);
    // After the next call of szOperation ("createNewFile", "writeFile", "createHeldFile",
    // "makeLink", "makeHeldDir" or a held file's "writeHeldFile", "closeHeldFileCopy" or
    // "emptyHeldFile", with the path it was made at), fnHook is called once with its path: to change the disk
    // between two calls, as another process might.
    void afterNext(const QString &szOperation, std::function<void(const QString &)> fnHook);
    // The same, just before the next call of "makeHeldDir", "makeDir", "moveFile",
    // "copyFile", "createNewFile", "createHeldFile", "listKindsOf" or of a held file's operation: as another
    // process might at the moment the program is about to make, move or write. Within
    // the real file system's calls (none given below), "openFolderToMakeIn": the
    // folder a copy, a folder, a file or a link is made in opened, every look at
    // it taken (in a held folder, its path found still leading to it, just
    // before the folder, file or link is made on its descriptor).
    void beforeNext(const QString &szOperation, std::function<void(const QString &)> fnHook);
    // Calls so far, each "operation path" or "operation path -> path".
    QStringList calls() const;
    void clearCalls();

    int moveFile(const QString &szExisting, const QString &szNew) override;
    int removeIfProven(const QString &szPath, const QString &szTag,
                       const AsideProof &fnProve,
                       QString *lpLeftAt = nullptr, bool *lpTaken = nullptr) override;
    int setFileTimes(const QString &szPath, const QDateTime &dtCreation, const QDateTime &dtLastWrite,
                     const QDateTime &dtLastAccess, const CSubMillis &stSubMillis,
                     const CEntryId &stOnlyIf = CEntryId(), CTimesChange *lpChange = nullptr) override;
    bool canSetCreationTime(const QDateTime &dtPresent, const QDateTime &dtWanted) const override;
    int makeDir(const QString &szPath) override;
    int makePath(const QString &szPath) override;
    int createNewFile(const QString &szPath, CEntryId *lpMade = nullptr) override;
    int writeFile(const QString &szPath, const QByteArray &szData, const CEntryId &stOnlyIf) override;
    int entryKind(const QString &szPath, EmEntryKind &emKind) override;
    int entryId(const QString &szPath, CEntryId &stId) override;
    int sameContents(const QString &szPath, const QString &szOther, bool &blSame,
                     const std::function<bool()> &fnKeepGoing = {}) override;
    int bytesDigest(const QString &szPath, CBytesDigest &stDigest,
                    const std::function<bool()> &fnKeepGoing = {}) override;
    int listDir(const QString &szPath, QList<CDirEntry> &stEntries) override;
    // Each piece read is recorded as "readDirStream path".
    int openDirStream(const QString &szPath, std::unique_ptr<IDirStream> &lpStream) override;
    int listKindsOf(const QString &szPath, const QVector<QStringView> &stNames, int nMostEntries,
                    QVector<EmEntryKind> &stKinds) override;
    int realPath(const QString &szPath, QString &szReal) override;
    int entryStatus(const QString &szPath, CEntryStatus &stStatus) override;
    int setFileMode(const QString &szPath, int nMode, const CEntryId &stOnlyIf) override;

    int replaceEntry(const QString &szNew, const QString &szPath) override;

    // Folders held open: recorded and answered as the calls above.
    int markHeldDir(const QString &szPath, const CHeldFolder &stHeld, const QByteArray &szMark) override;
    int holdDir(const QString &szPath, CHeldFolder &stHeld, CEntryId &stId, QByteArray &szMark) override;
    int isHeldFolder(const QString &szPath, const CHeldFolder &stHeld, bool &blSame) override;
    int removeHeldDir(const QString &szPath, const CHeldFolder &stHeld) override;
    int holdFolder(const QString &szPath, CHeldFolder &stHeld) override;
    int holdOwnFolder(const QString &szPath, CHeldFolder &stHeld, const CEntryId &stThen = CEntryId()) override;

    // Calls inside held folders: recorded, answered and hooked under their path
    // counterparts' names (some of which IFileSystem no longer has) ("moveFile", "copyFile", "entryId", "madeEntryId",
    // "entryStatus", "removeIfProven", "holdOwnFolder", "listDir" of the held
    // folder itself, "makeHeldDir", "createNewFile", "createHeldFile", and
    // "makeLink" at its target for a link copied; "heldFolderId",
    // "heldFolderPlace" and "holdFolderIn" for their own) with the paths the holds were taken at: a
    // rule or a test reads the same either way. Every one of them runs the hooks waiting
    // before it and after it, so a test can change the disk between any look
    // and the act it proves.
    int moveIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
               const CHeldFolder &stTo, const QString &szNewName, CEntryId *lpMoved = nullptr) override;
    int copyFileIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
                   const CHeldFolder &stTo, const QString &szNewName, CEntryId *lpMade = nullptr) override;
    int entryIdIn(const CHeldFolder &stIn, const QString &szName, CEntryId &stId) override;
    int madeEntryIdIn(const CHeldFolder &stIn, const QString &szName, CEntryId &stId) override;
    int entryStatusIn(const CHeldFolder &stIn, const QString &szName, CEntryStatus &stStatus) override;
    int heldFolderId(const CHeldFolder &stHeld, CEntryId &stId) override;
    int heldFolderPlace(const CHeldFolder &stHeld, int &nMode, CEntryId &stParent,
                        CHeldFolder *lpAbove = nullptr) override;
    int holdFolderIn(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld) override;
    int removeIfProvenIn(const CHeldFolder &stIn, const QString &szName, const QString &szTag,
                         const AsideProof &fnProve, QString *lpLeftAt = nullptr, bool *lpTaken = nullptr) override;
    // "openFile" and "sameContents" at the entry in the hold. The file opened is
    // recorded, and so is each digest read through it, as "openedDigest path",
    // its hooks run just before the reading starts.
    int openFileIn(const CHeldFolder &stIn, const QString &szName, std::unique_ptr<IOpenedFile> &lpFile) override;
    int sameContentsIn(const CHeldFolder &stIn, const QString &szName, const QString &szOther, bool &blSame,
                       const std::function<bool()> &fnKeepGoing = {}) override;
    int holdOwnFolderIn(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld) override;
    int listHeldDir(const CHeldFolder &stHeld, QList<CDirEntry> &stEntries) override;
    int makeHeldDirIn(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld,
                      CEntryId *lpMade = nullptr, int nMode = 0777) override;
    int createNewFileIn(const CHeldFolder &stIn, const QString &szName, CEntryId *lpMade = nullptr) override;
    int createHeldFileIn(const CHeldFolder &stIn, const QString &szName, std::unique_ptr<IHeldFile> &lpHeld) override;
    int copyLinkIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
                   const CHeldFolder &stTo,
                   const QString &szNewName, CEntryId *lpMade = nullptr) override;

    // Held files: their writes are answered and hooked as "writeHeldFile" (the bytes)
    // and "closeHeldFileCopy" (the close that tells a lost write), their emptying
    // as "emptyHeldFile".
    int createHeldFile(const QString &szPath, std::unique_ptr<IHeldFile> &lpHeld) override;

private:
    friend class CFakeHeldFile;
    friend class CFakeOpenedFile;

    struct Rule
    {
        QString szOperation;
        QString szPathPart;
        int nCode;
        int nTimes;
    };

    // Records the call; true with nCode set when a rule answers it.
    bool answer(const QString &szOperation, const QString &szPath, const QString &szPath2, int &nCode);
    // Runs the hook waiting for a call of szOperation that has just ended; passes nCode on.
    int after(const QString &szOperation, const QString &szPath, int nCode);
    // Runs the hook waiting for a call of szOperation about to start.
    void before(const QString &szOperation, const QString &szPath);
    // A call inside held folders: recorded and answered as answer() does, else
    // fnBelow's code, with the hooks before and after it run.
    int held(const QString &szOperation, const QString &szPath, const QString &szPath2,
             const std::function<int()> &fnBelow);
    void runHook(const QString &szOperation, bool blBefore, const QString &szPath);

    // Where calls without a chosen answer go.
    IFileSystem &below() const;

    IFileSystem *m_lpBelow;
    // The real file system, its seams hooked, where none is given below.
    std::unique_ptr<IFileSystem> m_native;
    IFileSystem *m_lpPrevious;
    // A standard mutex, whose hand-over the thread checker sees.
    mutable std::mutex m_mutex;
    QList<Rule> m_stRules;
    struct Hook
    {
        QString szOperation;
        bool blBefore;
        std::function<void(const QString &)> fn;
    };
    QList<Hook> m_stHooks;
    QStringList m_stCalls;
};
