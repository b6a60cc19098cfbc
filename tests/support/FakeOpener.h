#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// Stands in for the desktop's opener (xdg-open): a script that notes the folder
// it is given and ends with a chosen code, so no file manager is ever started.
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
};
