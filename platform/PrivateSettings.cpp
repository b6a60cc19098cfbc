#include "PrivateSettings.h"

#include "FileSystem.h"
#include "IFileSystem.h"
#include "PrivateFiles.h"
#include "WholeFile.h"
#include "WinError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>

namespace {
// Where QSettings makes the settings' text: a folder of the settings folder's
// private "temp" of its own, named by QTemporaryDir (six letters or digits).
const QString kScratchFolder = QStringLiteral("/temp");
const QString kScratchPrefix = QStringLiteral("settings-");

// The code of the system's reason for the failed step just taken, where it gave one.
int lastFailure()
{
    return WinError::fromFailure(errno);
}

// The INI text holding stKeys as QSettings itself writes it, so that Qt's
// writer stays the reference for Qt's reader (escapes, quotes, lists, typed
// values, sections). Qt writes it into a folder made for it inside the
// settings folder's private "temp": its lock and its temporary file never
// land beside the settings, and nobody else can put anything where it writes.
// Only what was made here is removed afterwards. 0 or the failure code.
// Removed by path: "temp" is a folder of this user alone and the scratch
// folder's name was made fresh by this process, so nobody else can have put
// anything under either. A save killed before the removal leaves the scratch
// folder, which removePrivateSettingsLeftovers takes at the next start.
int iniTextOf(const QString &strFolder, const QVariantMap &stKeys, QByteArray &text)
{
    text.clear();
    if (stKeys.isEmpty())
        return WinError::Success;
    errno = 0;
    const QString strTemp = strFolder + kScratchFolder;
    if (!keepOnlyOwnFolder(strTemp))
        return lastFailure();
    QTemporaryDir stScratch(strTemp + QLatin1Char('/') + kScratchPrefix + QStringLiteral("XXXXXX"));
    if (!stScratch.isValid())
        return lastFailure();
    stScratch.setAutoRemove(false);
    const QString strText = stScratch.filePath(QStringLiteral("custom.ini"));
    int nCode = WinError::Success;
    {
        QSettings stWriter(strText, QSettings::IniFormat);
        // Nobody reads it meanwhile: written in place, not synced to the disk.
        stWriter.setAtomicSyncRequired(false);
        for (auto it = stKeys.cbegin(); it != stKeys.cend(); ++it)
            stWriter.setValue(it.key(), it.value());
        errno = 0;
        stWriter.sync();
        if (stWriter.status() != QSettings::NoError)
            nCode = lastFailure();
    }
    QFile stFile(strText);
    errno = 0;
    if (nCode == WinError::Success && !stFile.open(QIODevice::ReadOnly))
        nCode = lastFailure();
    if (nCode == WinError::Success)
        text = stFile.readAll();
    stFile.close();
    QFile::remove(strText);
    QDir().rmdir(stScratch.path());
    return nCode;
}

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
    QByteArray text;
    // The new file is made beside it in the private folder: no one else can
    // put anything in its place. It is closed to others before anything is in it.
    const WholeFileFill fnFill = [&strPath, &text](const QString &strNew, const CEntryId &stMade) {
        errno = 0;
        if (!makePrivateFile(strNew))
            return lastFailure();
        IFileSystem &fs = fileSystem();
        const int nWritten = fs.writeFile(strNew, text, stMade);
        return nWritten != WinError::Success ? nWritten : keepApartForSettingsReaders(strPath, strNew, stMade);
    };
    int nCode = iniTextOf(strFolder, stKeys, text);
    if (nCode == WinError::Success)
        nCode = replaceWholeFileBy(strPath, fnFill);
    if (nCode != WinError::Success) {
        qWarning("Settings not saved: %s: %s", qPrintable(QDir::toNativeSeparators(strPath)),
                 WinError::describe(nCode).constData());
        return false;
    }
    return true;
}

int removePrivateSettingsLeftovers(const QString &strPath)
{
    static const QRegularExpression kScratchName(QStringLiteral("^%1[A-Za-z0-9]{6}$").arg(kScratchPrefix));
    return removeOwnLeftovers(QFileInfo(strPath).absolutePath() + kScratchFolder,
                              [](const QString &strName) { return kScratchName.match(strName).hasMatch(); }, true);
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
