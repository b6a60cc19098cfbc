/*
 * Builds folder trees in temporary folders, with entries of the wrong kind, mode or owner planted
 * in them, and checks which path the private-folder functions settle on and what they leave on
 * disk. The table-driven tests read a row, plant what it names, call the function under a chosen
 * environment, umask or rename hook, and then compare the result with the tree. What the functions
 * consult is shared by the whole process (XDG_RUNTIME_DIR, TMPDIR, the umask), so a test sets it
 * just before the call and puts it back afterwards. Cases that need another user's entries are
 * skipped where ForeignOwner reports that it can't provide them.
 */
#include "PrivateFiles.h"
#include "RuntimeFolder.h"
#include "support/ForeignOwner.h"
#include "support/TestFiles.h"

#include <QSettings>
#include <QtTest>

#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// This process's umask while it lives.
class CUmask
{
public:
    // umask() sets the new mask and returns the one before it, so a single call both installs
    // nMask and yields what the destructor has to put back. The mask belongs to the whole process,
    // so guards that overlap must end in reverse order, as nested scopes make them do.
    explicit CUmask(mode_t nMask) : m_nOld(::umask(nMask)) {}
    ~CUmask() { ::umask(m_nOld); }
    // A copy would put the old mask back a second time, perhaps over one that a later guard had
    // set.
    CUmask(const CUmask &) = delete;
    CUmask &operator=(const CUmask &) = delete;

private:
    mode_t m_nOld;
};
} // namespace

// The folders where the program keeps what only its user may see: the runtime
// folder (locks, sockets, the hand-over block) and the data folder with its
// settings file.
class TestPrivateFolders : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills the
    // table, then the test runs once per row and fetches the columns by name and type.
    void runtimeFolderIsPrivate_data();
    void runtimeFolderIsPrivate();
    void settingsFileStaysPrivate();
    void blockedEntryHasAStandIn_data();
    void blockedEntryHasAStandIn();
    void ownEntryPutInAtTheLookStays_data();
    void ownEntryPutInAtTheLookStays();
    void remakeableFolderIsOwnThroughout_data();
    void remakeableFolderIsOwnThroughout();
    void remakeableFolderWithEveryNameAsideTaken();

private:
    // Masks a mode down to what group and others may do, so an empty result means closed. In Qt's
    // notation each hex digit is one class, in the order owner, user, group, other: 0x7755 &
    // others() leaves 0x0055, reading and entering for both.
    static QFile::Permissions others()
    {
        return QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
               QFile::ExeOther;
    }
};

// Each row sets what stands at both candidate places. "missing" and "unset" plant nothing; they
// differ in whether the variable still names a path.
void TestPrivateFolders::runtimeFolderIsPrivate_data()
{
    QTest::addColumn<QString>("runtime");  // what XDG_RUNTIME_DIR names
    QTest::addColumn<QString>("fallback"); // what stands at the program's own folder
    QTest::addColumn<QString>("expected"); // "runtime", "fallback", "stand-in" (its "~2") or "none"
    QTest::newRow("private") << "private" << "missing" << "runtime";
    // Expecting "runtime" here means the folder is closed and used, not passed over: the test
    // checks the mode of the folder it gets back.
    QTest::newRow("own but open to others") << "open" << "missing" << "runtime";
    QTest::newRow("unset") << "unset" << "missing" << "fallback";
    QTest::newRow("missing") << "missing" << "missing" << "fallback";
    QTest::newRow("a link") << "link" << "missing" << "fallback";
    QTest::newRow("a file") << "file" << "missing" << "fallback";
    QTest::newRow("another user's") << "foreign" << "missing" << "fallback";
    QTest::newRow("own folder left open") << "missing" << "open" << "fallback";
    QTest::newRow("own folder taken by another user") << "missing" << "foreign" << "stand-in";
    QTest::newRow("own folder a link") << "missing" << "link" << "stand-in";
    QTest::newRow("own folder a file") << "missing" << "file" << "stand-in";
    QTest::newRow("own folder a pipe") << "missing" << "fifo" << "stand-in";
    QTest::newRow("own folder and every stand-in a link") << "missing" << "links" << "none";
}

// Plants both candidates, calls runtimeFolder() once with the environment pointed at them, and
// checks that the folder it names is a real one, this user's and closed to others.
void TestPrivateFolders::runtimeFolderIsPrivate()
{
    QFETCH(QString, runtime);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    if ((runtime == "foreign" || fallback == "foreign") && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    QTemporaryDir stRoot;
    // Declared after stRoot and so destroyed before it: whatever this guard does at its end is
    // done by the time QTemporaryDir removes the tree.
    const ForeignOwner::TakeBackAtEnd stTakeBack(stRoot.path());
    const QString szElsewhere = stRoot.filePath("elsewhere");
    QVERIFY(QDir().mkpath(szElsewhere));
    // The target of the links is itself a private folder of this user, so a link row can be turned
    // down for being a link and not for where it leads.
    QFile::setPermissions(szElsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Makes one entry of the given kind; a kind with no branch here leaves the path empty. A
    // QVERIFY that fails inside returns from the lambda alone, with the failure recorded for the
    // test.
    const auto place = [&](const QString &szPath, const QString &szKind) {
        if (szKind == "private" || szKind == "open" || szKind == "foreign") {
            QVERIFY(QDir().mkpath(szPath));
            // The mode is set before the folder is given away, because a mode is its owner's to
            // change. 0x7777 is 0777 in octal.
            QFile::setPermissions(szPath, szKind == "private" ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                              : QFile::Permissions(0x7777));
            if (szKind == "foreign")
                QVERIFY(ForeignOwner::give({szPath}));
        } else if (szKind == "link") {
            QVERIFY(QFile::link(szElsewhere, szPath));
        } else if (szKind == "links") {
            QVERIFY(QFile::link(szElsewhere, szPath));
            for (int n = 2; n <= 16; ++n)
                QVERIFY(QFile::link(szElsewhere, szPath + QStringLiteral("~%1").arg(n)));
        } else if (szKind == "file") {
            QFile stFile(szPath);
            QVERIFY(stFile.open(QIODevice::WriteOnly));
        } else if (szKind == "fifo") {
            // The pipe is this user's own and has mode 0600, so its type is all that can rule it
            // out.
            QCOMPARE(::mkfifo(QFile::encodeName(szPath).constData(), 0600), 0);
        }
    };
    const QString szTemp = stRoot.filePath("tmp");
    QVERIFY(QDir().mkpath(szTemp));
    const QString szRuntime = stRoot.filePath("runtime");
    const QString szOwn = szTemp + QStringLiteral("/Velmo-runtime-%1").arg(::geteuid());
    place(szRuntime, runtime);
    place(szOwn, fallback);
    const QByteArray stSavedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray stSavedTemp = qgetenv("TMPDIR");
    if (runtime == "unset")
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(szRuntime));
    qputenv("TMPDIR", QFile::encodeName(szTemp));
    const QString szGot = runtimeFolder();
    // Put back before anything is compared: a failing QCOMPARE returns at once and would leave the
    // changed environment to the rows and tests after it.
    qputenv("XDG_RUNTIME_DIR", stSavedRuntime);
    qputenv("TMPDIR", stSavedTemp);

    if (expected == "none") {
        QCOMPARE(szGot, QString());
        return;
    }
    QCOMPARE(szGot, expected == "runtime" ? szRuntime : expected == "stand-in" ? szOwn + "~2" : szOwn);
    const QFileInfo stInfo(szGot);
    // isDir() follows links, so a link to a folder would pass it; isSymLink() rules that out.
    QVERIFY(stInfo.isDir() && !stInfo.isSymLink());
    QCOMPARE(stInfo.ownerId(), ::geteuid());
    QCOMPARE(stInfo.permissions() & others(), QFile::Permissions());
}

// Takes one data folder through its life in order: folder closed, settings file made, rewritten
// twice, opened to others and closed again, and last a link where a file is expected. The later
// steps rely on the file and value the earlier ones left.
void TestPrivateFolders::settingsFileStaysPrivate()
{
    QTemporaryDir stRoot;
    const QString szData = stRoot.filePath("data/TolvaneOne");
    // A folder an older version made open to others is closed.
    QVERIFY(QDir().mkpath(szData));
    QFile::setPermissions(szData, QFile::Permissions(0x7755));
    QVERIFY(makePrivateFolder(szData));
    QCOMPARE(QFileInfo(szData).permissions() & others(), QFile::Permissions());
    const QString szSettings = szData + "/custom.ini";
    // New, and rewritten the way the settings are: still the user's alone.
    QVERIFY(makePrivateFile(szSettings));
    // The first round writes into the empty file just made, the second over existing settings.
    // sync() makes QSettings write at once, so the status and the mode checked belong to that
    // round's write.
    for (int i = 0; i < 2; ++i) {
        QSettings stSettings(szSettings, QSettings::IniFormat);
        stSettings.setValue("namefind", QString::number(i));
        stSettings.sync();
        QCOMPARE(stSettings.status(), QSettings::NoError);
        QCOMPARE(QFileInfo(szSettings).permissions() & others(), QFile::Permissions());
    }
    // An existing file open to others is closed, its content kept.
    QFile::setPermissions(szSettings, QFile::Permissions(0x6644));
    QVERIFY(makePrivateFile(szSettings));
    QCOMPARE(QFileInfo(szSettings).permissions() & others(), QFile::Permissions());
    // "1" is what the second round of the loop stored; reading it back shows that closing the file
    // did not empty it.
    QCOMPARE(QSettings(szSettings, QSettings::IniFormat).value("namefind").toString(), QString("1"));
    // A link in its place is not followed.
    const QString szTarget = stRoot.filePath("target.txt");
    QFile stTarget(szTarget);
    QVERIFY(stTarget.open(QIODevice::WriteOnly));
    stTarget.close();
    QFile::setPermissions(szTarget, QFile::Permissions(0x6644));
    QVERIFY(QFile::link(szTarget, szData + "/linked.ini"));
    QVERIFY(!makePrivateFile(szData + "/linked.ini"));
    // The target was made readable by others on purpose: had the refused call changed the mode
    // through the link, this bit would be gone.
    QCOMPARE(QFileInfo(szTarget).permissions() & QFile::ReadOther, QFile::ReadOther);
}

void TestPrivateFolders::blockedEntryHasAStandIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("blocked");    // another user's folders with something in them
    QTest::addColumn<QStringList>("companions"); // what the caller makes beside the entry
    QTest::addColumn<QString>("expected");       // the name used, empty for none
    QTest::newRow("the name") << "Velmo.lock" << QStringList{"Velmo.lock"} << QStringList() << "Velmo.lock~2";
    QTest::newRow("the name and its first stand-in")
        << "VelmoShared" << QStringList{"VelmoShared", "VelmoShared~2"} << QStringList() << "VelmoShared~3";
    // The name itself is free in this row. A companion that can't be had beside it is enough to
    // move the entry on to the next name.
    QTest::newRow("a companion") << "Velmo.lock" << QStringList{"Velmo.lock.rmlock"} << QStringList{".rmlock"} << "Velmo.lock~2";
    // Sixteen names in all, the plain one and "~2" to "~16"; with each of them blocked the
    // expected path is empty.
    QStringList stAll{"Velmo.handover"};
    for (int n = 2; n <= 16; ++n)
        stAll << QStringLiteral("Velmo.handover~%1").arg(n);
    QTest::newRow("every name") << "Velmo.handover" << stAll << QStringList() << QString();
}

void TestPrivateFolders::blockedEntryHasAStandIn()
{
    QFETCH(QString, name);
    QFETCH(QStringList, blocked);
    QFETCH(QStringList, companions);
    QFETCH(QString, expected);
    if (!ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    QTemporaryDir stRoot;
    const ForeignOwner::TakeBackAtEnd stTakeBack(stRoot.path());
    const QString szRuntime = stRoot.filePath("runtime");
    QVERIFY(QDir().mkpath(szRuntime));
    QVERIFY(QFile::setPermissions(szRuntime, QFile::Permissions(0x7777)));
    // Left while the folder was open to others; nobody but their owner can
    // empty them, and the folder, once closed, keeps even their owner out.
    QStringList stTheirs;
    for (const QString &szName : blocked) {
        const QString szPath = szRuntime + '/' + szName;
        // The folder inside makes the blocked one non-empty, so it can't simply be removed with
        // rmdir to free the name.
        QVERIFY(QDir().mkpath(szPath + "/inside"));
        stTheirs << szPath + "/inside" << szPath;
    }
    QVERIFY(ForeignOwner::give(stTheirs));
    const QByteArray stSavedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(szRuntime));
    // The warning names the entry in the way, once.
    const QString szBlocked = QRegularExpression::escape(szRuntime + '/' + blocked.first());
    // Swallows one matching warning, and fails the test if none arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^runtime entry " + szBlocked + " is another user's"));
    const QString szFirst = runtimeEntryPath(name, companions);
    const QString szAgain = runtimeEntryPath(name, companions);
    qputenv("XDG_RUNTIME_DIR", stSavedRuntime);
    QCOMPARE(szFirst, expected.isEmpty() ? QString() : szRuntime + '/' + expected);
    // Every process of the user agrees on it.
    QCOMPARE(szAgain, szFirst);
    for (const QString &szBlocked : blocked)
        QVERIFY(QFileInfo::exists(szRuntime + '/' + szBlocked + "/inside"));
}

void TestPrivateFolders::ownEntryPutInAtTheLookStays_data()
{
    QTest::addColumn<QString>("put"); // this user's own entry under the name (TestFiles notation)
    // The strings are both the recipe for makeTree() and the listing expected from tree() at the
    // end, so they must be in the exact form tree() gives.
    QTest::newRow("a file") << "Velmo.lock=mine";
    QTest::newRow("a folder") << "Velmo.lock/";
    QTest::newRow("a link") << "Velmo.lock->elsewhere";
}

void TestPrivateFolders::ownEntryPutInAtTheLookStays()
{
    // Another user's entry is found in the runtime folder; another process of
    // this user removes it and makes its own under the name just after the look.
    // The removal takes only what it proved another user's once set aside:
    // the entry of this user's own stays, and serves.
    QFETCH(QString, put);
    if (!ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    QTemporaryDir stRoot;
    const ForeignOwner::TakeBackAtEnd stTakeBack(stRoot.path());
    QVERIFY(TestFiles::makeTree(stRoot.path(), {"Velmo.lock=theirs"}));
    QVERIFY(ForeignOwner::give({stRoot.filePath("Velmo.lock")}));
    // O_PATH gives a descriptor that merely stands for the folder, enough for calls that take
    // names relative to it.
    const int fdFolder = ::open(QFile::encodeName(stRoot.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fdFolder >= 0);
    // Limits the swap to one time and is checked afterwards, so the test can't pass without the
    // swap having taken place.
    bool blSwapped = false;
    EntryAside::CCalls stCalls;
    // Stands in for the other process at a fixed moment: the first time "Velmo.lock" is about to
    // be renamed, their entry is replaced by the row's own, and then the real rename runs. What
    // gets moved is therefore this user's entry, though the decision to move it was made about the
    // other one.
    stCalls.noReplace = [&](int fdDir, const QByteArray &szFrom, const QByteArray &szTo) {
        if (!blSwapped && szFrom == "Velmo.lock")
            blSwapped = QFile::remove(stRoot.filePath("Velmo.lock")) && TestFiles::makeTree(stRoot.path(), {put});
        return EntryAside::renameNoReplace(fdDir, szFrom, szTo);
    };
    const bool blUsable = isUsableRuntimeEntry(fdFolder, "Velmo.lock", stCalls);
    ::close(fdFolder);
    QVERIFY(blSwapped);
    QVERIFY(blUsable);
    // Exactly the one entry, under its own name: it was not lost, and nothing is left under a name
    // used for setting aside.
    QCOMPARE(TestFiles::tree(stRoot.path()), QStringList{put});
}

void TestPrivateFolders::remakeableFolderIsOwnThroughout_data()
{
    // What an older version (or another user, while it was open) left at the
    // folder and inside it; "entry" is the path below the folder, "kind" what
    // stands there, "reason" what the warning says, empty where the folder is
    // the user's own and kept.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "" << "missing" << "";
    QTest::newRow("own and closed") << "Default/Cache" << "private" << "";
    QTest::newRow("own, readable by others") << "" << "readable" << "readable by others";
    // Mode 0777 lets others read as well as write; the warning names the writing.
    QTest::newRow("open to others") << "" << "open" << "writable by others";
    QTest::newRow("its group may write") << "" << "group" << "writable by others";
    QTest::newRow("another user's") << "" << "foreign" << "another user's folder";
    QTest::newRow("a link to a folder") << "" << "link" << "a link";
    QTest::newRow("a file") << "" << "file" << "not a folder";
    // Not set aside where others may look in, as in keepOnlyOwnFolder: not used.
    QTest::newRow("a link, in a folder others may look into") << "" << "link-in-readable" << "";
    QTest::newRow("a link inside") << "Cache" << "link" << "Cache inside it is a link";
    QTest::newRow("a link deep inside") << "Default/GPUCache" << "link" << "Default/GPUCache inside it is a link";
    QTest::newRow("a folder inside open to others") << "Default" << "open" << "Default inside it is writable by others";
    // Closing the top would not keep out whoever holds a working folder or a
    // descriptor inside.
    QTest::newRow("a folder inside others may read")
        << "Default" << "readable" << "Default inside it is readable by others";
    QTest::newRow("a folder inside others may enter")
        << "Default/GPUCache" << "enterable" << "Default/GPUCache inside it is readable by others";
    QTest::newRow("another user's folder inside")
        << "Default/GPUCache" << "foreign" << "Default/GPUCache inside it is another user's folder";
    QTest::newRow("another user's file inside")
        << "Default/Cookies" << "foreign-file" << "Default/Cookies inside it is another user's file";
    QTest::newRow("a file inside others may write")
        << "Default/Cookies" << "open-file" << "Default/Cookies inside it is writable by others";
    QTest::newRow("a file inside its group may write")
        << "Default/Visited Links" << "group-file" << "Default/Visited Links inside it is writable by others";
    // The engine makes its files under the user's umask.
    QTest::newRow("a file inside its group may write, as the umask lets it")
        << "Default/Visited Links" << "group-file-umask" << "";
    // This file and the one in the next row both have mode 0644; the umask during the walk
    // decides. Under 077 the bits 0644 & 077 = 044 go beyond what the mask lets through, under 022
    // nothing does. In the same way 0664 is refused under 022, with 020 left over, and accepted
    // under 002.
    QTest::newRow("a file inside others may read, though the umask forbids it")
        << "Default/Visited Links" << "read-file-closed-umask" << "Default/Visited Links inside it is readable by others";
    QTest::newRow("a file inside others may read, as the umask lets it")
        << "Default/Visited Links" << "read-file" << "";
    // The second name lies outside the folder, so closing the folder would not close that way to
    // the file's content.
    QTest::newRow("a file inside with another name")
        << "Default/Cookies" << "hard-link" << "Default/Cookies inside it is a file with another name too";
    QTest::newRow("a pipe inside") << "Default/Cookies" << "fifo" << "Default/Cookies inside it is neither a file nor a folder";
}

// Plants one entry at or below the folder, runs keepOnlyOwnFolderTree() under the row's umask, and
// checks one of two outcomes: the folder kept with its contents, or the whole of it moved to a
// dated name beside it and an empty one in its place.
void TestPrivateFolders::remakeableFolderIsOwnThroughout()
{
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    if (kind.startsWith("foreign") && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    QTemporaryDir stRoot;
    const ForeignOwner::TakeBackAtEnd stTakeBack(stRoot.path());
    // Made closed, as the engine makes its folders; what is open is opened below.
    const CUmask stClosed(077);
    const QString szData = stRoot.filePath("data");
    QVERIFY(QDir().mkpath(szData));
    QVERIFY(QFile::setPermissions(szData, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // What a link leads to: another user's folder, open to them.
    const QString szElsewhere = stRoot.filePath("elsewhere");
    QVERIFY(QDir().mkpath(szElsewhere));
    QVERIFY(QFile::setPermissions(szElsewhere, QFile::Permissions(0x7777)));
    const QString szFolder = szData + "/QtWebEngine";
    // An empty entry means the folder itself; "Default/Cookies" means that path below it.
    const QString szPlanted = entry.isEmpty() ? szFolder : szFolder + '/' + entry;
    const QString szKept = szFolder + "/Default/Local Storage/kept.log";
    // True where a real folder is filled with a file to be found again later. That file's path
    // also creates "Default", which the rows planting files there need. Rows with a link inside
    // get their folder from the mkpath() of the link's parent instead.
    const bool blFolder = kind != "missing" && !kind.startsWith("link") && kind != "file";
    if (blFolder) {
        QVERIFY(QDir().mkpath(QFileInfo(szKept).absolutePath()));
        QFile stKept(szKept);
        QVERIFY(stKept.open(QIODevice::WriteOnly) && stKept.write("kept") == 4);
    }
    const QFile::Permissions stOwn = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (kind == "private" || kind == "readable" || kind == "enterable" || kind == "open" || kind == "group"
        || kind == "foreign") {
        QVERIFY(QDir().mkpath(szPlanted));
        // "open" and "foreign" both end up with 0777, so the foreign rows also show that the owner
        // is reported ahead of the mode.
        QVERIFY(QFile::setPermissions(szPlanted, kind == "private"     ? stOwn
                                                 : kind == "readable"  ? QFile::Permissions(0x7755)
                                                 : kind == "enterable" ? QFile::Permissions(0x7711)
                                                 : kind == "group"     ? QFile::Permissions(0x7770)
                                                                       : QFile::Permissions(0x7777)));
    } else if (kind.startsWith("link")) {
        QVERIFY(QDir().mkpath(QFileInfo(szPlanted).absolutePath()));
        QVERIFY(QFile::link(szElsewhere, szPlanted));
    } else if (kind == "file" || kind.endsWith("-file") || kind.startsWith("group-file") || kind.startsWith("read-file")
               || kind == "hard-link") {
        // Created under the 077 mask, the file starts as 0600. Kinds with no mode set below keep
        // that, which leaves the type, the owner or the second name as the reason.
        QFile stFile(szPlanted);
        QVERIFY(stFile.open(QIODevice::WriteOnly));
        if (kind == "open-file")
            QVERIFY(stFile.setPermissions(QFile::Permissions(0x6666)));
        // Matched by prefix because the kinds that also choose an umask carry it as a suffix, as
        // in "read-file-closed-umask".
        if (kind.startsWith("read-file"))
            QVERIFY(stFile.setPermissions(QFile::Permissions(0x6644)));
        if (kind.startsWith("group-file"))
            QVERIFY(stFile.setPermissions(QFile::Permissions(0x6664)));
        if (kind == "hard-link")
            QCOMPARE(::link(QFile::encodeName(szPlanted).constData(), QFile::encodeName(szElsewhere + "/other").constData()), 0);
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(szPlanted).constData(), 0600), 0);
    }
    // Given away last, after its contents and mode are in place.
    if (kind.startsWith("foreign"))
        QVERIFY(ForeignOwner::give({szPlanted}));
    // An older version closed the folder and then trusted all in it.
    if (!entry.isEmpty())
        QVERIFY(QFile::setPermissions(szFolder, stOwn));

    // The pattern has no end anchor, as the time in the name set aside is not known beforehand.
    // Rows without a reason announce no warning.
    if (!reason.isEmpty()) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^%1 not used: %2; set aside as %1\\.set-aside-")
                                                                  .arg(QRegularExpression::escape(szFolder),
                                                                       QRegularExpression::escape(reason))));
    }
    // Starts with a value that is not empty, so the rows that expect an empty path show that the
    // call clears it.
    QString szAside = "unset";
    if (kind == "link-in-readable")
        QVERIFY(QFile::setPermissions(szData, QFile::Permissions(0x7755)));
    bool blKept = false;
    {
        // "-closed-umask" has to be tested first, since such a kind ends in "-umask" too. The
        // block ends the guard right after the walk, and the 077 mask is back for the rest.
        const CUmask stWalk(kind.endsWith("-closed-umask") ? 077 : kind.endsWith("-umask") ? 002 : 022);
        blKept = keepOnlyOwnFolderTree(szFolder, &szAside);
    }
    // The one row where the folder is refused without being set aside: the call returns false with
    // an empty path, the link stays, and nothing was made in the folder it leads to.
    if (kind == "link-in-readable") {
        QVERIFY(!blKept);
        QVERIFY(szAside.isEmpty());
        QVERIFY(QFileInfo(szFolder).isSymLink());
        QVERIFY(QDir(szElsewhere).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
        return;
    }
    QVERIFY(blKept);

    // Only the user's own folder, closed to others, stands there.
    struct stat stInfo{};
    // lstat() looks at the entry itself; stat() would follow a link and report the folder behind
    // it.
    QCOMPARE(::lstat(QFile::encodeName(szFolder).constData(), &stInfo), 0);
    QVERIFY(S_ISDIR(stInfo.st_mode));
    QCOMPARE(stInfo.st_uid, ::geteuid());
    QCOMPARE(stInfo.st_mode & 077, mode_t(0));
    const QStringList stAside = QDir(szData).entryList({"QtWebEngine.set-aside-*"}, QDir::AllEntries | QDir::System);
    QCOMPARE(szAside.isEmpty(), reason.isEmpty());
    QCOMPARE(stAside.size(), reason.isEmpty() ? 0 : 1);
    // Set aside whole, nothing in it deleted nor followed; the new one is empty.
    if (!reason.isEmpty()) {
        QCOMPARE(szAside, szData + '/' + stAside.first());
        QVERIFY(QDir(szFolder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
        // Swaps the old folder's path for the new one: "QtWebEngine/Default/Cookies" is looked for
        // as "/Default/Cookies" below szAside. For an empty entry nothing is appended and szAside
        // itself is checked.
        const QString szMoved = szAside + szPlanted.mid(szFolder.size());
        QVERIFY(QFileInfo(szMoved).exists() || QFileInfo(szMoved).isSymLink());
    }
    if (blFolder)
        QVERIFY(QFileInfo::exists(reason.isEmpty() ? szKept : szAside + szKept.mid(szFolder.size())));
    // Nothing was written through a link. The hard link's second name, put there by the test, must
    // still be there.
    QVERIFY(QDir(szElsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                == (kind == "hard-link" ? QStringList{"other"} : QStringList()));
}

// Covers the case where the folder has to go but can't: the call must fail, say so through
// blStuck, and leave everything as it found it.
void TestPrivateFolders::remakeableFolderWithEveryNameAsideTaken()
{
    if (!ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    QTemporaryDir stRoot;
    const ForeignOwner::TakeBackAtEnd stTakeBack(stRoot.path());
    const QString szData = stRoot.filePath("data");
    QVERIFY(QDir().mkpath(szData));
    QVERIFY(QFile::setPermissions(szData, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // As mkdir -p and the engine leave it under the usual umask: others may read it.
    const QString szFolder = szData + "/QtWebEngine";
    const QString szVisited = szFolder + "/Default/Visited Links";
    // Under 022 the folders made below come out as 0755, which is the finding the warning reports.
    // The data folder above them was already set to 0700.
    const CUmask stUsual(022);
    QVERIFY(QDir().mkpath(szFolder + "/Default"));
    QFile stVisited(szVisited);
    QVERIFY(stVisited.open(QIODevice::WriteOnly) && stVisited.write("visited") == 7);
    stVisited.close();
    // Every name it would be set aside under in the next seconds, taken by
    // another user while the data folder was open.
    const QDateTime stNow = QDateTime::currentDateTime();
    QStringList stTaken;
    // The name set aside carries the time to the second, so a span from one second before to ten
    // after is filled to cover the moment of the call. Each second has 100 names, the bare stem
    // and then "-2" to "-100", which makes 12 * 100 = 1200 files.
    for (int nSecond = -1; nSecond <= 10; ++nSecond) {
        const QString szStem =
            szFolder + ".set-aside-" + stNow.addSecs(nSecond).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        for (int n = 1; n <= 100; ++n) {
            stTaken << (n == 1 ? szStem : szStem + QStringLiteral("-%1").arg(n));
            QFile stTheirs(stTaken.last());
            QVERIFY(stTheirs.open(QIODevice::WriteOnly));
        }
    }
    QVERIFY(ForeignOwner::give(stTaken));

    // Anchored at the end, unlike the pattern for a folder that was moved: no name set aside may
    // follow.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^%1 not used: readable by others, and it could not be set aside$")
                                                .arg(QRegularExpression::escape(szFolder))));
    // Both start out opposite to what is expected, so a call that left them alone would fail the
    // checks.
    QString szAside = "unset";
    bool blStuck = false;
    QVERIFY(!keepOnlyOwnFolderTree(szFolder, &szAside, &blStuck));
    QVERIFY(blStuck);
    QVERIFY(szAside.isEmpty());
    // Left as it was, nothing in it changed or removed, nothing of theirs touched.
    QCOMPARE(QFileInfo(szFolder).permissions() & others(), QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QVERIFY(QFileInfo::exists(szVisited));
    // The 1200 planted names and the folder itself, 1201 entries: none was added and none removed.
    QCOMPARE(QDir(szData).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), stTaken.size() + 1);
}

QTEST_GUILESS_MAIN(TestPrivateFolders)
#include "tst_privatefolders.moc"
