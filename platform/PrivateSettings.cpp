#include "PrivateSettings.h"

#include "FileSystem.h"
#include "IFileSystem.h"
#include "IniText.h"
#include "PrivateFiles.h"
#include "WholeFile.h"
#include "WinError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>

namespace {
// QSettings keeps what it last read of a file and reads it again only once its
// size or its modification time (to the millisecond) has changed: a new file
// written within the millisecond of the one it replaces is given a later time,
// or a read in this process after the save would find the old keys.
int keepApartForSettingsReaders(const QString &strPath, const QString &strNew, const CEntryId &stMade)
{
    IFileSystem &fs = fileSystem();
    CEntryStatus stOld, stNew;
    if (fs.entryStatus(strPath, stOld) != WinError::Success || stOld.lastWrite.isNull())
        return WinError::Success;
    const int nCode = fs.entryStatus(strNew, stNew);
    if (nCode != WinError::Success || stNew.lastWrite > stOld.lastWrite)
        return nCode;
    // Only on the file made, as writeFile wrote only into it.
    return fs.setFileTimes(strNew, QDateTime(), stOld.lastWrite.addMSecs(1), QDateTime(), CSubMillis(), stMade);
}
} // namespace

bool savePrivateSettings(const QString &strPath, const std::function<void(QVariantMap &)> &fnWrite)
{
    const QFileInfo stInfo(strPath);
    const QString strFolder = stInfo.absolutePath();
    // Folders and search texts: never into a folder others may enter or that
    // leads elsewhere.
    if (!makePrivateFolder(strFolder)) {
        qWarning("Settings not saved: %s cannot be made a folder of this user alone", qPrintable(QDir::toNativeSeparators(strFolder)));
        return false;
    }
    QVariantMap stKeys;
    readPrivateSettings(strPath, [&stKeys](const QSettings &stOld) {
        const QStringList keys = stOld.allKeys();
        for (const QString &strKey : keys)
            stKeys.insert(strKey, stOld.value(strKey));
    });
    fnWrite(stKeys);
    const QByteArray text = iniText(stKeys);
    // The new file is made beside it in the private folder: no one else can
    // put anything in its place. It is closed to others before anything is in it.
    const int nCode = replaceWholeFileBy(strPath, [&strPath, &text](const QString &strNew, const CEntryId &stMade) {
        errno = 0;
        if (!makePrivateFile(strNew))
            return errno != 0 ? WinError::fromErrno(errno) : int(WinError::AccessDenied);
        IFileSystem &fs = fileSystem();
        const int nWritten = fs.writeFile(strNew, text, stMade);
        return nWritten != WinError::Success ? nWritten : keepApartForSettingsReaders(strPath, strNew, stMade);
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
