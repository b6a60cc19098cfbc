#include "PrivateSettings.h"

#include "PrivateFiles.h"
#include "WholeFile.h"
#include "WinError.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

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
    // The new file is made beside it in the private folder: no one else can
    // put anything in its place.
    const int nCode = replaceWholeFileBy(strPath, [&strPath, &fnWrite](const QString &strStage, const CEntryId &) {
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
                return int(WinError::AccessDenied);
            }
        }
        // The rewrite above may have made the file anew: closed to others again.
        if (!makePrivateFile(strStage)) {
            qWarning("Settings not saved: %s is not a private file", qPrintable(QDir::toNativeSeparators(strStage)));
            return int(WinError::AccessDenied);
        }
        return int(WinError::Success);
    });
    if (nCode != WinError::Success) {
        qWarning("Settings not saved: %s: error %d", qPrintable(QDir::toNativeSeparators(strPath)), nCode);
        return false;
    }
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
    // Settings of no file: nothing in them to trust or distrust.
    QSettings stNothing(QString(), QSettings::IniFormat);
    fnRead(stNothing);
    return false;
}
