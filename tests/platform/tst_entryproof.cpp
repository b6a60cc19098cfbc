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
    void provenAs_data();
    void provenAs();
    void fleetingNumbersByType_data();
    void fleetingNumbersByType();
};

void TestEntryProof::provenAs_data()
{
    QTest::addColumn<bool>("fleeting");
    QTest::addColumn<QString>("change"); // what differs in the entry read now
    QTest::addColumn<int>("proof");

    using EmProof = CEntryId::EmProof;
    QTest::newRow("numbers last, same") << false << "" << int(EmProof::Same);
    QTest::newRow("numbers last, another inode") << false << "inode" << int(EmProof::Other);
    QTest::newRow("numbers last, another creation time") << false << "birth" << int(EmProof::Other);
    QTest::newRow("fleeting, same") << true << "" << int(EmProof::Same);
    // Numbered anew: the inode number tells nothing either way.
    QTest::newRow("fleeting, another inode") << true << "inode" << int(EmProof::Same);
    // A file made anew under the name, holding the same size and last-write time.
    QTest::newRow("fleeting, another creation time") << true << "birth" << int(EmProof::Other);
    QTest::newRow("fleeting, another kind") << true << "kind" << int(EmProof::Other);
    QTest::newRow("fleeting, written since") << true << "size" << int(EmProof::Unproven);
    QTest::newRow("fleeting, stamped again") << true << "write" << int(EmProof::Unproven);
    QTest::newRow("another disk") << true << "volume" << int(EmProof::Other);
    QTest::newRow("a disk not known, another device") << true << "device" << int(EmProof::UnknownDisk);
}

void TestEntryProof::provenAs()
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
    if (change == "device") {
        stNow.volume = 0;
        stNow.device += 1;
    }
    QTEST(int(stNow.provenAs(stThen)), "proof");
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
