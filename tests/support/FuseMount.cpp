#include "FuseMount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

CFuseMount::CFuseMount(const QString &szScript, const QString &szFolder, const QStringList &stArgs)
    : m_szBacking(szFolder + ".backing")
{
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
        m_szWhy = QStringLiteral("no /dev/fuse");
        return;
    }
    if (!QDir().mkpath(szFolder) || !QDir().mkpath(m_szBacking))
        return;
    m_szPath = QFileInfo(szFolder).canonicalFilePath();
    m_process.start(QStringLiteral("/usr/bin/python3"), QStringList{szScript, m_szBacking, m_szPath} + stArgs);
    // A mount that cannot be made ends the process.
    m_blMounted =
        QTest::qWaitFor([this] { return isListed() || m_process.state() == QProcess::NotRunning; }, 60000) && isListed();
    if (!m_blMounted)
        m_szWhy = m_process.error() == QProcess::FailedToStart
            ? m_process.errorString()
            : QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed().split('\n').last();
}

CFuseMount::~CFuseMount()
{
    if (m_blMounted && QProcess::execute(QStringLiteral("fusermount"), {"-u", m_szPath}) != 0)
        QProcess::execute(QStringLiteral("umount"), {"-l", m_szPath});
    // The file system's process ends with its mount.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(60000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool CFuseMount::isListed() const
{
    // Read from the kernel's list: looking at the folder itself would wait on
    // a file system that does not answer.
    QFile stMounts(QStringLiteral("/proc/self/mountinfo"));
    if (!stMounts.open(QIODevice::ReadOnly))
        return false;
    // The fifth field is where it is mounted; its type comes after " - ".
    for (const QByteArray &szLine : stMounts.readAll().split('\n')) {
        const QList<QByteArray> stFields = szLine.split(' ');
        const int nDash = stFields.indexOf("-");
        if (stFields.size() > 4 && nDash > 0 && nDash + 1 < stFields.size()
            && stFields[4] == QFile::encodeName(m_szPath) && stFields[nDash + 1].startsWith("fuse"))
            return true;
    }
    return false;
}
