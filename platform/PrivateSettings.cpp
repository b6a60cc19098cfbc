#include "PrivateSettings.h"

#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

bool savePrivateSettings(const QString &strPath, const std::function<void(QSettings &)> &fnWrite)
{
    const QFileInfo stInfo(strPath);
    const QString strFolder = stInfo.absolutePath();
    // Folders and search texts: never into a folder others may enter or that
    // leads elsewhere.
    if (!makePrivateFolder(strFolder)) {
        qWarning("Settings not saved: %s cannot be made a folder of this user alone", qPrintable(QDir::toNativeSeparators(strFolder)));
        return false;
    }
    // Made new and 0600 by this process, in the private folder: no one else can
    // put anything in its place.
    QTemporaryFile stStage(strFolder + QLatin1Char('/') + stInfo.fileName() + QStringLiteral(".XXXXXX"));
    if (!stStage.open()) {
        qWarning("Settings not saved: no new file in %s", qPrintable(QDir::toNativeSeparators(strFolder)));
        return false;
    }
    stStage.close();
    const QString strStage = stStage.fileName();
    {
        QSettings stNew(strStage, QSettings::IniFormat);
        readPrivateSettings(strPath, [&stNew](const QSettings &stOld) {
            const QStringList keys = stOld.allKeys();
            for (const QString &strKey : keys)
                stNew.setValue(strKey, stOld.value(strKey));
        });
        fnWrite(stNew);
        stNew.sync();
        if (stNew.status() != QSettings::NoError) {
            qWarning("Settings not saved: %s could not be written", qPrintable(QDir::toNativeSeparators(strStage)));
            return false;
        }
    }
    // The rewrite above may have made the file anew: closed to others again.
    if (!makePrivateFile(strStage)) {
        qWarning("Settings not saved: %s is not a private file", qPrintable(QDir::toNativeSeparators(strStage)));
        return false;
    }
    // A rename replaces the entry at strPath itself, a link included.
    if (std::rename(QFile::encodeName(strStage).constData(), QFile::encodeName(strPath).constData()) != 0) {
        qWarning("Settings not saved: %s: %s", qPrintable(QDir::toNativeSeparators(strPath)), std::strerror(errno));
        return false;
    }
    stStage.setAutoRemove(false);
    return true;
}

bool readPrivateSettings(const QString &strPath, const std::function<void(QSettings &)> &fnRead)
{
    bool blSetAside = false;
    if (keepOnlyOwnFile(strPath, &blSetAside) && !blSetAside) {
        QSettings stSettings(strPath, QSettings::IniFormat);
        fnRead(stSettings);
        return true;
    }
    // A new empty file of this process: nothing in it to trust or distrust.
    QTemporaryFile stEmpty;
    QSettings stNothing(stEmpty.open() ? stEmpty.fileName() : QString(), QSettings::IniFormat);
    fnRead(stNothing);
    return false;
}
