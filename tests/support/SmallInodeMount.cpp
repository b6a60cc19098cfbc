/*
 * Makes a small ext4 image in a temporary folder, mounts it and can put an overlay on top, by
 * running mkfs, mount and umount. Two flags record what is still mounted: the constructor sets
 * them, unmount() clears them, and the destructor detaches what is left.
 */
#include "SmallInodeMount.h"

#include <QDir>
#include <QFile>
#include <QProcess>

CSmallInodeMount::CSmallInodeMount(bool blOverlay)
{
    const QString szImage = m_work.filePath("ext4.img");
    const QString szExt4 = m_work.filePath("ext4");
    QFile image(szImage);
    // Each step needs the one before, and the first failure leaves m_blExt4 false, which callers
    // see through isMounted().
    m_blExt4 = m_work.isValid() && QDir().mkpath(szExt4) && image.open(QIODevice::WriteOnly) && image.resize(8 << 20)
        && run("mkfs.ext4", {"-q", "-F", "-I", "128", szImage}) && run("mount", {"-o", "loop", szImage, szExt4});
    m_path = szExt4;
    if (!m_blExt4 || !blOverlay)
        return;
    for (const char *szPart : {"lower", "upper", "work", "merged"})
        QDir().mkpath(szExt4 + "/" + szPart);
    const QString szOptions = QStringLiteral("lowerdir=%1/lower,upperdir=%1/upper,workdir=%1/work").arg(szExt4);
    m_blOverlay = run("mount", {"-t", "overlay", "overlay", "-o", szOptions, szExt4 + "/merged"});
    m_path = szExt4 + "/merged";
}

CSmallInodeMount::~CSmallInodeMount()
{
    // A test that failed may leave it busy (the very fault some look for): detached
    // lazily, it goes once the last holder lets go, and no loop mount outlives the test.
    if (!unmount()) {
        if (m_blOverlay)
            run("umount", {"-l", m_path});
        run("umount", {"-l", m_work.filePath("ext4")});
    }
}

bool CSmallInodeMount::unmount()
{
    // The overlay goes first, since its layers lie on the ext4 and keep it busy. A repeated call
    // tries only what is still mounted.
    if (m_blOverlay)
        m_blOverlay = !run("umount", {m_path});
    if (m_blExt4 && !m_blOverlay)
        m_blExt4 = !run("umount", {m_work.filePath("ext4")});
    return !m_blExt4 && !m_blOverlay;
}

bool CSmallInodeMount::run(const QString &szProgram, const QStringList &stArguments)
{
    QProcess process;
    process.start(szProgram, stArguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
