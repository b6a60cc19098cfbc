#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// Stands in for the desktop's opener (xdg-open): a script that notes the folder
// it is given and ends with a chosen code, so no file manager is ever started;
// and for xdg-mime asked which desktop entry opens folders.
class FakeOpener
{
public:
    // The opener ending with nExitCode.
    QString program(int nExitCode)
    {
        const QString szPath = m_dir.filePath(QStringLiteral("opener-%1.sh").arg(nExitCode));
        QFile script(szPath);
        if (!script.open(QIODevice::WriteOnly))
            return QString();
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(logPath()) + "'\nexit "
                     + QByteArray::number(nExitCode) + "\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        return szPath;
    }
    // The asker answering szEntry (nothing when empty) and ending with
    // nExitCode; with blHangs, one that never answers.
    QString folderDefault(const QString &szEntry, int nExitCode = 0, bool blHangs = false)
    {
        const QString szPath = m_dir.filePath(QStringLiteral("default-%1.sh").arg(m_nAskers++));
        QFile script(szPath);
        if (!script.open(QIODevice::WriteOnly))
            return QString();
        script.write("#!/bin/sh\n[ \"$*\" = 'query default inode/directory' ] || exit 5\n");
        script.write(blHangs ? "exec sleep 600\n" : "");
        if (!szEntry.isEmpty())
            script.write("printf '%s\\n' '" + szEntry.toUtf8() + "'\n");
        script.write("exit " + QByteArray::number(nExitCode) + "\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        return szPath;
    }
    // The folders the openers were given, in order.
    QStringList opened() const
    {
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    void clear() { QFile::remove(logPath()); }

private:
    QString logPath() const { return m_dir.filePath(QStringLiteral("opened.log")); }

    QTemporaryDir m_dir;
    int m_nAskers = 0;
};
