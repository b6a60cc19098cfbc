#include "VolumeIdentity.h"
#include "support/StandInMounts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

// Which disk a mount is on, as the mount table and udev's links tell it: a mount
// takes the UUID of a block device only where its own device number is that
// device's, whatever its source text names.
class TestVolumeIdentity : public QObject
{
    Q_OBJECT

private slots:
    void mountTakesOnlyItsOwnDevicesUuid_data();
    void mountTakesOnlyItsOwnDevicesUuid();
    void byUuidLinkTakenOnlyForItsDevice_data();
    void byUuidLinkTakenOnlyForItsDevice();
    void lookAnsweredByTheTableStoodInNow();
    void mountWithoutDeviceTakesNoUuid_data();
    void mountWithoutDeviceTakesNoUuid();
};

void TestVolumeIdentity::mountTakesOnlyItsOwnDevicesUuid_data()
{
    QTest::addColumn<QString>("fsType");
    QTest::addColumn<bool>("onTheDisk"); // the mount's device number is the disk's, else an anonymous one
    QTest::addColumn<QString>("source"); // "disk": the disk's device node, "link": a link to it
    QTest::addColumn<bool>("disksUuid");
    QTest::addColumn<bool>("fleeting");

    QTest::newRow("ext4 on the disk") << "ext4" << true << "disk" << true << false;
    // exFAT through FUSE: the kernel mounts it on the block device itself.
    QTest::newRow("fuseblk on the disk") << "fuseblk" << true << "disk" << true << true;
    // Another user's FUSE folder (user_allow_other), its source made up to name the team disk.
    QTest::newRow("FUSE mount naming the disk") << "fuse.sshfs" << false << "disk" << false << true;
    QTest::newRow("FUSE mount naming a link to the disk") << "fuse.sshfs" << false << "link" << false << true;
    QTest::newRow("FUSE mount without a subtype naming the disk") << "fuse" << false << "disk" << false << true;
    QTest::newRow("FUSE mount with the disk's number") << "fuse.sshfs" << true << "disk" << false << true;
    // A mount with no device behind it, its source text chosen (a user namespace's tmpfs).
    QTest::newRow("tmpfs naming the disk") << "tmpfs" << false << "disk" << false << false;
    QTest::newRow("btrfs on the disk") << "btrfs" << true << "disk" << false << false;
}

void TestVolumeIdentity::mountTakesOnlyItsOwnDevicesUuid()
{
    QFETCH(QString, fsType);
    QFETCH(bool, onTheDisk);
    QFETCH(QString, source);
    const QString szNode = StandInMounts::blockDeviceNode(0);
    if (szNode.isEmpty())
        QSKIP("No block device here");
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(szNode).constData(), &st) == 0);
    QTemporaryDir byUuid;
    // Where anyone may make one: /dev/shm, a source under /dev.
    QTemporaryDir links(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/velmo-XXXXXX")
                                                                            : QDir::tempPath() + "/velmo-XXXXXX");
    QVERIFY(byUuid.isValid() && links.isValid());
    const QString szUuid = QStringLiteral("7E4D-0A11");
    QVERIFY(QFile::link(szNode, byUuid.filePath(szUuid)));
    QVERIFY(QFile::link(szNode, links.filePath("disk")));
    const quint64 nDevice = onTheDisk ? quint64(st.st_rdev) : quint64(makedev(0, 77));
    const VolumeIdentity::CMountTableStandIn mounts(
        {StandInMounts::mountLine(quint64(makedev(0, 76)), "/elsewhere", "ext4", szNode),
         StandInMounts::mountLine(nDevice, links.filePath("mnt"), fsType,
                                  source == "link" ? links.filePath("disk") : szNode)},
        byUuid.path());

    const CVolumeOf stVolume = VolumeIdentity::volumeOfDevice(major(dev_t(nDevice)), minor(dev_t(nDevice)));
    QFETCH(bool, disksUuid);
    QCOMPARE(stVolume.volume, disksUuid ? VolumeIdentity::volumeOfUuid(szUuid) : quint64(0));
    QTEST(stVolume.inodeFleeting, "fleeting");
}

void TestVolumeIdentity::byUuidLinkTakenOnlyForItsDevice_data()
{
    QTest::addColumn<QString>("wrong"); // what the link listed before the disk's own leads to

    QTest::newRow("another disk") << "disk";
    QTest::newRow("a device that is no disk") << "/dev/null";
}

void TestVolumeIdentity::byUuidLinkTakenOnlyForItsDevice()
{
    // Beside the disk's own link, udev's folder holds one to another device (a
    // disk unplugged, its device number since given to another, or a stale
    // link): the disk's UUID is the one whose link leads to the disk itself,
    // never the first link listed.
    QFETCH(QString, wrong);
    const QString szNode = StandInMounts::blockDeviceNode(0);
    if (szNode.isEmpty())
        QSKIP("No block device here");
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(szNode).constData(), &st) == 0);
    if (wrong == "disk") {
        wrong = StandInMounts::otherBlockDeviceNode(quint64(st.st_rdev));
        if (wrong.isEmpty())
            QSKIP("No second block device here");
    }
    QTemporaryDir byUuid;
    QVERIFY(byUuid.isValid());
    QVERIFY(QFile::link(wrong, byUuid.filePath("0000-0BAD")));
    QVERIFY(QFile::link(szNode, byUuid.filePath("7E4D-0A11")));
    const VolumeIdentity::CMountTableStandIn mounts(
        {StandInMounts::mountLine(quint64(st.st_rdev), "/mnt/disk", "ext4", szNode)}, byUuid.path());

    const CVolumeOf stVolume = VolumeIdentity::volumeOfDevice(major(st.st_rdev), minor(st.st_rdev));
    QCOMPARE(stVolume.volume, VolumeIdentity::volumeOfUuid("7E4D-0A11"));
}

void TestVolumeIdentity::lookAnsweredByTheTableStoodInNow()
{
    // The same entry looked at twice on one thread, the mount table stood in
    // anew between: the second look is answered by the table of its own time,
    // never by what the thread was told of that mount before.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    struct statx stx;
    QVERIFY(::statx(AT_FDCWD, QFile::encodeName(tmp.path()).constData(), AT_SYMLINK_NOFOLLOW,
                    STATX_TYPE | STATX_INO | VolumeIdentity::mountMask(), &stx)
            == 0);
    const quint64 nDevice = quint64(makedev(stx.stx_dev_major, stx.stx_dev_minor));
    QTemporaryDir byUuid;
    QVERIFY(byUuid.isValid());
    for (const bool blFleeting : {false, true, false}) {
        const VolumeIdentity::CMountTableStandIn mounts(
            {StandInMounts::mountLine(nDevice, "/", blFleeting ? "vfat" : "tmpfs", "none")}, byUuid.path());
        QCOMPARE(VolumeIdentity::volumeOf(stx).inodeFleeting, blFleeting);
        QCOMPARE(VolumeIdentity::volumeOf(stx).inodeFleeting, blFleeting);
    }
}

void TestVolumeIdentity::mountWithoutDeviceTakesNoUuid_data()
{
    QTest::addColumn<QString>("fsType");
    QTest::newRow("tmpfs") << "tmpfs";
    QTest::newRow("overlay") << "overlay";
}

void TestVolumeIdentity::mountWithoutDeviceTakesNoUuid()
{
    // A mount with no block device behind it has an anonymous number (major 0),
    // which no disk's UUID belongs to: even a device node of that very number
    // among udev's links (anyone who may make a node can put one there) gives
    // it none.
    QFETCH(QString, fsType);
    QTemporaryDir byUuid;
    QVERIFY(byUuid.isValid());
    const dev_t nAnonymous = makedev(0, 77);
    if (::mknod(QFile::encodeName(byUuid.filePath("7E4D-0A11")).constData(), S_IFBLK | 0600, nAnonymous) != 0)
        QSKIP("No device node can be made here (it takes root)");
    const VolumeIdentity::CMountTableStandIn mounts(
        {StandInMounts::mountLine(quint64(nAnonymous), "/mnt/none", fsType, "none")}, byUuid.path());

    const CVolumeOf stVolume = VolumeIdentity::volumeOfDevice(major(nAnonymous), minor(nAnonymous));
    QCOMPARE(stVolume.volume, quint64(0));
}

QTEST_GUILESS_MAIN(TestVolumeIdentity)
#include "tst_volumeidentity.moc"
