#include "FatMount.h"

#include <QDir>
#include <QFile>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace {

bool kernelHas(const QString &szType)
{
    QFile file(QStringLiteral("/proc/filesystems"));
    return file.open(QIODevice::ReadOnly | QIODevice::Text)
        && QString::fromLatin1(file.readAll()).split(QLatin1Char('\n')).contains(QLatin1Char('\t') + szType);
}

} // namespace

CFatMount::CFatMount(EmKind emKind)
    : m_kind(emKind)
    , m_image(m_work.filePath(QStringLiteral("disk.img")))
{
    QFile image(m_image);
    const QString szMkfs = emKind == EmKind::ExFat ? QStringLiteral("mkfs.exfat") : QStringLiteral("mkfs.vfat");
    if (!m_work.isValid() || !QDir().mkpath(path()) || !image.open(QIODevice::WriteOnly) || !image.resize(32 << 20))
        return;
    image.close();
    if (!run(szMkfs, {m_image}))
        return;
    if (emKind == EmKind::FuseFat) {
        m_mounted = mountFuse();
        return;
    }
    QString szLoop;
    if (run("losetup", {"-f", "--show", m_image}, &szLoop))
        m_mounted = mountLoop(szLoop);
}

bool CFatMount::mountFuse()
{
    // Missing where the program or FUSE is: the test that asks skips.
    if (QStandardPaths::findExecutable(QStringLiteral("fusefat")).isEmpty() || !QFile::exists("/dev/fuse"))
        return false;
    // It goes to the background once mounted, still writing what it does: to
    // nowhere, as a pipe closed under it would end it.
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), m_image, path()});
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

CFatMount::~CFatMount()
{
    unmount();
}

bool CFatMount::mountLoop(const QString &szLoop)
{
    m_loop = szLoop;
    const bool blFat = m_kind == EmKind::Fat;
    if (kernelHas(blFat ? QStringLiteral("vfat") : QStringLiteral("exfat")))
        return run("mount", {"-t", blFat ? "vfat" : "exfat", szLoop, path()});
    // FAT through FUSE names no device for its mount: only exFAT's is the stick's.
    return !blFat && run("mount.exfat-fuse", {szLoop, path()});
}

bool CFatMount::mountAgain()
{
    // Attached before the other one goes, the image's new loop device cannot be the old one.
    if (m_kind == EmKind::FuseFat) {
        m_mounted = unmount() && mountFuse();
        return m_mounted;
    }
    QString szLoop;
    if (!m_mounted || !run("losetup", {"-f", "--show", m_image}, &szLoop))
        return false;
    if (!unmount()) {
        run("losetup", {"-d", szLoop});
        return false;
    }
    m_mounted = mountLoop(szLoop);
    return m_mounted;
}

bool CFatMount::unmount()
{
    bool blUnmounted = !m_mounted || run("umount", {path()}, nullptr, true);
    // Another test's process may be looking into every mount just then (the
    // places a disk check lists): busy for that moment only, so tried again
    // until it is let go, or for a while where something keeps it.
    const QDeadlineTimer stLetGo(10000);
    while (!blUnmounted && !stLetGo.hasExpired()) {
        QThread::msleep(20);
        blUnmounted = run("umount", {path()}, nullptr, !stLetGo.hasExpired());
    }
    // Kept busy (the very fault a test may look for): gone once its last user lets go.
    if (!blUnmounted)
        run("umount", {"-l", path()});
    m_mounted = false;
    const bool blDetached = m_loop.isEmpty() || run("losetup", {"-d", m_loop});
    m_loop.clear();
    return blUnmounted && blDetached;
}

bool CFatMount::run(const QString &szProgram, const QStringList &stArguments, QString *lpOutput, bool blQuiet)
{
    QProcess process;
    process.start(szProgram, stArguments);
    const bool blOk =
        process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (lpOutput)
        *lpOutput = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    // A mount that fails says why in the test's log.
    if (!blOk && !blQuiet)
        qWarning("%s %s: %s", qPrintable(szProgram), qPrintable(stArguments.join(QLatin1Char(' '))),
                 qPrintable(QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
    return blOk;
}
