#include "EntryId.h"
#include "VolumeIdentity.h"
#include "WinError.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// A file as a disk read it: its kind, numbers, creation time and what it holds.
CEntryId fileRead(bool blFleeting)
{
    CEntryId id;
    id.device = 0x800000001ULL;
    id.volume = 77;
    id.inodeFleeting = blFleeting;
    id.inode = 1234;
    id.birthNs = 1700000000123456789LL;
    id.type = quint8(S_IFREG >> 12);
    id.size = 4;
    id.writeNs = 1700000100987654321LL;
    id.writtenKnown = true;
    id.owner = 1000;
    id.ownerKnown = true;
    return id;
}

} // namespace

// What proves an entry read later the one read before: on a disk whose numbers
// last, its numbers; on one that numbers entries anew once it forgets them, only
// what it holds. Which disks are of which sort comes from the mount table's type.
class TestEntryProof : public QObject
{
    Q_OBJECT

private slots:
    void entryJudged_data();
    void entryJudged();
    void folderProvenByNumbers_data();
    void folderProvenByNumbers();
    void changedSince_data();
    void changedSince();
    void fleetingNumbersByType_data();
    void fleetingNumbersByType();
};

void TestEntryProof::entryJudged_data()
{
    QTest::addColumn<bool>("fleeting");
    QTest::addColumn<QString>("change"); // what differs in the entry read now
    QTest::addColumn<int>("proof");

    using V = CEntryId::EmVerdict;
    QTest::newRow("numbers last, same") << false << "" << int(V::Same);
    QTest::newRow("numbers last, another inode") << false << "inode" << int(V::Other);
    QTest::newRow("numbers last, another creation time") << false << "birth" << int(V::Other);
    QTest::newRow("fleeting, same") << true << "" << int(V::Same);
    // Numbered anew: the inode number tells nothing either way.
    QTest::newRow("fleeting, another inode") << true << "inode" << int(V::Same);
    // A file made anew under the name, holding the same size and last-write time.
    QTest::newRow("fleeting, another creation time") << true << "birth" << int(V::Other);
    QTest::newRow("fleeting, another kind") << true << "kind" << int(V::Other);
    // Another user's file put under the name, sized and stamped alike (touch -r).
    QTest::newRow("fleeting, another owner") << true << "owner" << int(V::Other);
    QTest::newRow("fleeting, owner not read") << true << "no owner" << int(V::Same);
    // Where numbers last, they tell: an owner changed by root keeps the entry.
    QTest::newRow("numbers last, another owner") << false << "owner" << int(V::Same);
    QTest::newRow("fleeting, written since") << true << "size" << int(V::Unproven);
    QTest::newRow("fleeting, stamped again") << true << "write" << int(V::Unproven);
    QTest::newRow("another disk") << true << "volume" << int(V::Other);
    QTest::newRow("a disk not known, another device") << true << "device" << int(V::UnknownDisk);
}

void TestEntryProof::entryJudged()
{
    QFETCH(bool, fleeting);
    QFETCH(QString, change);
    const CEntryId stThen = fileRead(fleeting);
    CEntryId stNow = stThen;
    if (change == "inode")
        stNow.inode += 1;
    else if (change == "birth")
        stNow.birthNs += 2000000000LL;
    else if (change == "kind")
        stNow.type = quint8(S_IFLNK >> 12);
    else if (change == "size")
        stNow.size += 1;
    else if (change == "write")
        stNow.writeNs += 3000000000LL;
    else if (change == "volume")
        stNow.volume += 1;
    else if (change == "owner")
        stNow.owner += 1;
    else if (change == "no owner")
        stNow.ownerKnown = false;
    if (change == "device") {
        stNow.volume = 0;
        stNow.device += 1;
    }
    QTEST(int(stNow.judge(stThen, CEntryId::EmAsk::Entry)), "proof");
}

void TestEntryProof::folderProvenByNumbers_data()
{
    // A folder another user owns, recorded as the run read it before an entry
    // left it, and the one at its path now: on the same disk, with the same
    // device and inode (a folder made anew gets the freed inode at once on
    // ext4 with 128-byte inodes and on an overlay on it).
    QTest::addColumn<QString>("disk");       // "same", "other" (known by UUID), "unknown" (another device, no UUID)
    QTest::addColumn<bool>("fleeting");      // numbers given anew once forgotten
    QTest::addColumn<QString>("generation"); // "" none read, "same", "other"
    QTest::addColumn<QString>("birth");      // "" none kept, "fine", "coarse" (a whole second), "hundredths"
    QTest::addColumn<bool>("proven");

    QTest::newRow("generation, no creation time") << "same" << false << "same" << "" << true;
    QTest::newRow("generation and a fine creation time") << "same" << false << "same" << "fine" << true;
    QTest::newRow("a fine creation time, no generation") << "same" << false << "" << "fine" << true;
    // ext4 with 128-byte inodes, an overlay on it: nothing tells a folder made anew.
    QTest::newRow("neither") << "same" << false << "" << "" << false;
    QTest::newRow("a creation time in whole seconds, no generation") << "same" << false << "" << "coarse" << false;
    QTest::newRow("a creation time in hundredths, no generation") << "same" << false << "" << "hundredths" << false;
    QTest::newRow("another generation: made anew") << "same" << false << "other" << "" << false;
    QTest::newRow("another generation, a coarse creation time") << "same" << false << "other" << "coarse" << false;
    QTest::newRow("the same numbers on another disk") << "other" << false << "same" << "fine" << false;
    QTest::newRow("the same numbers, a disk not known") << "unknown" << false << "same" << "fine" << false;
    QTest::newRow("numbers given anew, generation read") << "same" << true << "same" << "fine" << false;
    QTest::newRow("numbers given anew, nothing read") << "same" << true << "" << "" << false;
}

void TestEntryProof::folderProvenByNumbers()
{
    QFETCH(QString, disk);
    QFETCH(bool, fleeting);
    QFETCH(QString, generation);
    QFETCH(QString, birth);
    CEntryId stThen;
    stThen.device = 0x800000001ULL;
    stThen.volume = 77;
    stThen.inodeFleeting = fleeting;
    stThen.inode = 4321;
    stThen.type = quint8(S_IFDIR >> 12);
    if (birth == "fine")
        stThen.birthNs = 1700000000123456789LL;
    else if (birth == "coarse")
        stThen.birthNs = 1700000000000000000LL;
    else if (birth == "hundredths")
        stThen.birthNs = 1700000000120000000LL;
    stThen.generationKnown = !generation.isEmpty();
    stThen.generation = 99;
    CEntryId stNow = stThen;
    if (generation == "other")
        stNow.generation = 100;
    if (disk == "other") {
        stNow.volume = 78;
        stNow.device += 1;
    } else if (disk == "unknown") {
        stThen.volume = stNow.volume = 0;
        stNow.device += 1;
    }
    QFETCH(bool, proven);
    QCOMPARE(stNow.proven(stThen, CEntryId::EmAsk::Numbers), proven);
    // The one judgement tells why.
    const CEntryId::EmVerdict emVerdict = stNow.judge(stThen, CEntryId::EmAsk::Numbers);
    if (disk == "other" || generation == "other")
        QCOMPARE(emVerdict, CEntryId::EmVerdict::Other);
    else if (disk == "unknown")
        QCOMPARE(emVerdict, CEntryId::EmVerdict::UnknownDisk);
    else if (!proven)
        QCOMPARE(emVerdict, CEntryId::EmVerdict::Unproven);
}

void TestEntryProof::changedSince_data()
{
    // A file the run made, where the disk's numbers last: what each ask makes of
    // a write since, and of a change of status (a rename away and back, a mode).
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("tellsNew"); // a generation tells an entry made anew on its inode
    QTest::addColumn<int>("written");   // EmAsk::Written
    QTest::addColumn<int>("status");    // EmAsk::Status

    using V = CEntryId::EmVerdict;
    QTest::newRow("nothing") << "" << true << int(V::Same) << int(V::Same);
    QTest::newRow("written") << "size" << true << int(V::Changed) << int(V::Changed);
    QTest::newRow("renamed away and back") << "ctime" << true << int(V::Same) << int(V::Changed);
    // Where nothing tells a new entry on the freed inode, the change time does.
    QTest::newRow("renamed away and back, nothing tells new entries") << "ctime" << false << int(V::Changed)
                                                                      << int(V::Changed);
    QTest::newRow("another entry") << "inode" << true << int(V::Other) << int(V::Other);
}

void TestEntryProof::changedSince()
{
    QFETCH(QString, change);
    QFETCH(bool, tellsNew);
    CEntryId stThen = fileRead(false);
    stThen.birthNs = 1700000000000000000LL; // a whole second: tells nothing
    stThen.changeNs = 1700000200123456789LL;
    stThen.generationKnown = tellsNew;
    CEntryId stNow = stThen;
    if (change == "size")
        stNow.size += 1;
    else if (change == "ctime")
        stNow.changeNs += 1000;
    else if (change == "inode")
        stNow.inode += 1;
    QTEST(int(stNow.judge(stThen, CEntryId::EmAsk::Written)), "written");
    QTEST(int(stNow.judge(stThen, CEntryId::EmAsk::Status)), "status");
    QCOMPARE(stNow.judge(stThen, CEntryId::EmAsk::Entry),
             change == "inode" ? CEntryId::EmVerdict::Other : CEntryId::EmVerdict::Same);
}

void TestEntryProof::fleetingNumbersByType_data()
{
    QTest::addColumn<QString>("type"); // as the mount table names it
    QTest::addColumn<bool>("fleeting");

    for (const char *lpType : {"vfat", "msdos", "exfat", "fuseblk", "fuse", "fuse.sshfs", "fuse.rclone", "nfs",
                               "nfs4", "cifs", "smb3", "9p"})
        QTest::newRow(lpType) << QString::fromLatin1(lpType) << true;
    for (const char *lpType : {"ext4", "xfs", "btrfs", "tmpfs", "overlay", "f2fs", "ntfs3", "fusectl"})
        QTest::newRow(lpType) << QString::fromLatin1(lpType) << false;
}

void TestEntryProof::fleetingNumbersByType()
{
    QFETCH(QString, type);
    QTEST(VolumeIdentity::numbersFleeting(type), "fleeting");
}

QTEST_GUILESS_MAIN(TestEntryProof)
#include "tst_entryproof.moc"
