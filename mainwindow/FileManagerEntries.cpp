#include "FileManagerEntries.h"

#include "EntryFolders.h"
#include "FileSystem.h"
#include "IFileSystem.h"
#include "OwnedFileTake.h"
#include "ThunarActions.h"
#include "WholeFile.h"
#include "WinError.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

#include <functional>
#include <optional>

const char kEntryMark[] = "velmo-context-menu-entry";

namespace {

struct FileManagerEntries
{
    Q_DECLARE_TR_FUNCTIONS(FileManagerEntries)
};

// The submenu the commands are shown in: the program's name, never translated.
const QString kMenuTitle = QStringLiteral("Velmo文件批量重命名");
const QString kIconName = QStringLiteral("com.tolvane.velmo");
// The Nautilus extension's module, and the name of its menu: every version's
// compiled module holds that name, which tells it from anyone else's.
const QString kNautilusModule = QStringLiteral("velmo_context_menu");
const QString kNautilusMenuName = QStringLiteral("VelmoContextMenu::menu");
// A file of the program's own is never larger; anything larger is not read.
constexpr qint64 kMaxEntrySize = 1 << 20;

QString markLine(const char *lpComment)
{
    return QStringLiteral("%1 %2: written by Velmo文件批量重命名 while its context-menu switch is on, removed when "
                          "it is switched off.\n")
        .arg(QLatin1String(lpComment), QLatin1String(kEntryMark));
}

// A value of a key file: backslashes and line ends escaped.
QString keyFileValue(const QString &szValue)
{
    QString szEscaped = szValue;
    szEscaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return szEscaped;
}

QString pythonString(const QString &szText)
{
    QString szEscaped = szText;
    szEscaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\''), QLatin1String("\\'"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('\'') + szEscaped + QLatin1Char('\'');
}

// A command's place in the menu, in the ids Dolphin and Nemo order a program's
// entries by: both sort them as text, so the place is written two digits wide
// ("02" before "10"), never the command's number ("16" before "2").
QString menuPlace(int nIndex)
{
    return QStringLiteral("%1").arg(nIndex + 1, 2, 10, QLatin1Char('0'));
}

// Nautilus 43 (Debian 12) takes menu items only from extensions; this one is
// loaded by python3-nautilus. It shows the commands for any local selection
// while the starter is there.
QByteArray nautilusExtension(const QString &szStarter, const QString &szMarker)
{
    QString szCommands;
    for (const CContextMenuCommand &stCommand : contextMenuCommands())
        szCommands += QStringLiteral("    (%1, %2),\n").arg(stCommand.nCommand).arg(pythonString(stCommand.szLabel));
    QString szText = markLine("#");
    szText += QStringLiteral(R"(import os
import subprocess

import gi
try:
    gi.require_version('Nautilus', '4.0')
except ValueError:
    gi.require_version('Nautilus', '3.0')
from gi.repository import GObject, Nautilus

STARTER = %1
MARKER = %5
TITLE = %2
ICON = %3
COMMANDS = [
%4]


class VelmoContextMenu(GObject.GObject, Nautilus.MenuProvider):
    def get_file_items(self, *args):
        # Nautilus 43 passes the files alone, older ones the window first.
        files = args[-1]
        paths = [f.get_location().get_path() for f in files]
        if not paths or None in paths or not os.access(STARTER, os.X_OK) or os.path.lexists(MARKER):
            return []
        top = Nautilus.MenuItem(name=%6, label=TITLE, icon=ICON)
        menu = Nautilus.Menu()
        top.set_submenu(menu)
        for number, label in COMMANDS:
            item = Nautilus.MenuItem(name='VelmoContextMenu::%d' % number, label=label, icon=ICON)
            item.connect('activate', self.start, number, paths)
            menu.append_item(item)
        return [top]

    def start(self, _item, number, paths):
        subprocess.Popen([STARTER, '--no-wait', str(number)] + paths, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
)")
                  .arg(pythonString(szStarter), pythonString(kMenuTitle), pythonString(kIconName), szCommands,
                       pythonString(szMarker), pythonString(kNautilusMenuName));
    return szText.toUtf8();
}

// Dolphin's service menu: one file, the commands as its actions in a submenu.
// A service menu in the user's folder is read only while it is executable.
QByteArray dolphinServiceMenu(const QString &szStarter)
{
    QStringList stNames;
    QString szActions;
    const QList<CContextMenuCommand> stCommands = contextMenuCommands();
    for (int i = 0; i < stCommands.size(); ++i) {
        const CContextMenuCommand &stCommand = stCommands.at(i);
        const QString szName = QStringLiteral("velmo") + menuPlace(i);
        stNames << szName;
        const QString szExec = desktopExecArgument(szStarter) + QStringLiteral(" --no-wait %1 %F").arg(stCommand.nCommand);
        szActions += QStringLiteral("\n[Desktop Action ") + szName + QStringLiteral("]\nName=") +
            keyFileValue(stCommand.szLabel) + QStringLiteral("\nIcon=") + kIconName + QStringLiteral("\nExec=") +
            keyFileValue(szExec) + QLatin1Char('\n');
    }
    QString szText = markLine("#");
    szText += QStringLiteral("[Desktop Entry]\nType=Service\nMimeType=all/all;\n"
                             "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\nX-KDE-Submenu=%1\nIcon=%2\nTryExec=%3\n"
                             "Actions=%4;\n")
                  .arg(keyFileValue(kMenuTitle), kIconName, keyFileValue(szStarter), stNames.join(QLatin1Char(';')));
    return (szText + szActions).toUtf8();
}

// Nemo's actions: one file each, for any selection of files and folders, shown
// while the starter is there. Nemo has no submenus: each names the program.
QByteArray nemoAction(const QString &szStarter, const CContextMenuCommand &stCommand)
{
    QString szStarterWord = shellQuoted(szStarter);
    szStarterWord.replace(QLatin1Char('%'), QLatin1String("%%"));
    QString szText = markLine("#");
    szText += QStringLiteral("[Nemo Action]\nName=") +
        keyFileValue(FileManagerEntries::tr("Velmo: %1").arg(stCommand.szLabel)) + QStringLiteral("\nComment=") +
        keyFileValue(kMenuTitle + QStringLiteral(": ") + stCommand.szLabel) + QStringLiteral("\nExec=") +
        keyFileValue(szStarterWord) + QStringLiteral(" --no-wait %1 %F\n").arg(stCommand.nCommand) +
        QStringLiteral("Icon-Name=") + kIconName +
        QStringLiteral("\nSelection=notnone\nExtensions=any;\nQuote=double\nDependencies=") + keyFileValue(szStarter) +
        QStringLiteral(";\n");
    return szText.toUtf8();
}

// The content of a regular file of the user's at szPath, opened without following
// a link (readOwnedFile); none for anything else, or one too large to be the program's.
std::optional<QByteArray> readRegularFile(const QString &szPath, EmEntryKind &emKind)
{
    emKind = EmEntryKind::None;
    QByteArray szContent;
    if (fileSystem().entryKind(szPath, emKind) != WinError::Success || emKind != EmEntryKind::File
        || !readOwnedFile(szPath, kMaxEntrySize + 1, &szContent) || szContent.size() > kMaxEntrySize)
        return std::nullopt;
    return szContent;
}

// The permission bits (07777's lower nine) of Qt's permissions.
int modeOf(QFile::Permissions nMode)
{
    const int nBits = int(nMode);
    return ((nBits >> 12) & 07) << 6 | ((nBits >> 4) & 07) << 3 | (nBits & 07);
}

bool isOwnEntry(const QByteArray &szContent)
{
    const int nLineEnd = szContent.indexOf('\n');
    return szContent.left(nLineEnd < 0 ? szContent.size() : nLineEnd).contains(kEntryMark);
}

// Replaces or makes szPath (in a folder that is there) with szContent only
// while what is there is still szWas (none: nothing there), keeping the
// permissions it had (nMode), so a file another program wrote meanwhile is not lost.
int replaceIfUnchanged(const QString &szPath, const QByteArray &szContent, const std::optional<QByteArray> &szWas,
                       QFile::Permissions nMode)
{
    return replaceWholeFileBy(szPath, [&](const QString &szNew, const CEntryId &stMade) {
        EmEntryKind emKind = EmEntryKind::None;
        const std::optional<QByteArray> szNow = readRegularFile(szPath, emKind);
        if (szWas ? szNow != szWas : emKind != EmEntryKind::None)
            return int(WinError::EntryChanged);
        const int nCode = fileSystem().writeFile(szNew, szContent, stMade);
        return nCode == WinError::Success ? fileSystem().setFileMode(szNew, modeOf(nMode), stMade) : nCode;
    });
}

// Removes the file at szPath while it still proves to be what fnOwn accepts.
bool removeOwnFile(const QString &szPath, const std::function<bool(const QByteArray &)> &fnOwn)
{
    const int nCode = fileSystem().removeIfProven(szPath, QStringLiteral("~velmo-entry-"), [&fnOwn](const CAsideEntry &stAside) {
        EmEntryKind emAside = EmEntryKind::None;
        const std::optional<QByteArray> szAsideContent = readRegularFile(stAside.path, emAside);
        return szAsideContent && fnOwn(*szAsideContent) ? int(WinError::Success) : int(WinError::EntryReplaced);
    });
    return nCode == WinError::Success;
}

// One file of the program's own under szData: written when stFile is given
// (its folders made, those made remembered in szRecord), removed otherwise; a
// file of the user's (or anything else) under its name stays.
bool syncOwnFile(const QString &szData, const QString &szRecord, const QString &szPath,
                 const std::optional<CFileManagerFile> &stFile)
{
    EmEntryKind emKind = EmEntryKind::None;
    const std::optional<QByteArray> szWas = readRegularFile(szPath, emKind);
    if (emKind == EmEntryKind::None && !stFile)
        return true;
    if (emKind != EmEntryKind::None && !(szWas && isOwnEntry(*szWas))) {
        qWarning().noquote() << "context menu:" << szPath << "is not the program's own and stays as it is";
        return false;
    }
    if (!stFile)
        return removeOwnFile(szPath, isOwnEntry);
    const QFile::Permissions nMode = QFile::ReadOwner | QFile::WriteOwner |
        (stFile->blExecutable ? QFile::ExeOwner : QFile::Permissions()) | QFile::ReadGroup | QFile::ReadOther;
    if (szWas == stFile->szContent && QFileInfo(szPath).permissions().testFlag(QFile::ExeOwner) == stFile->blExecutable)
        return true;
    if (!makeEntryFolder(szData, QFileInfo(szPath).absolutePath(), szRecord))
        return false;
    return replaceIfUnchanged(szPath, stFile->szContent, szWas, nMode) == WinError::Success;
}

// Thunar's uca.xml holds the user's actions too: only the program's are added
// or removed. A user without one of their own reads the system's defaults, which
// a new file of theirs would hide, so a new one begins with those.
bool syncThunarActions(const QString &szStarter, bool blShown)
{
    const QString szConfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (szConfig.isEmpty())
        return false;
    const QString szPath = szConfig + QStringLiteral("/Thunar/uca.xml");
    EmEntryKind emKind = EmEntryKind::None;
    const std::optional<QByteArray> szWas = readRegularFile(szPath, emKind);
    if (emKind == EmEntryKind::None && !blShown)
        return true;
    if (emKind != EmEntryKind::None && !szWas) {
        qWarning().noquote() << "context menu:" << szPath << "is not a regular file and stays as it is";
        return false;
    }
    QByteArray szBase = szWas.value_or(QByteArray());
    QFile::Permissions nMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (szWas) {
        nMode = QFileInfo(szPath).permissions();
    } else {
        for (const QString &szSystem : QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation,
                                                                 QStringLiteral("Thunar/uca.xml"))) {
            QFile stSystem(szSystem);
            if (szSystem != szPath && stSystem.size() <= kMaxEntrySize && stSystem.open(QIODevice::ReadOnly)) {
                szBase = stSystem.readAll();
                break;
            }
        }
    }
    const std::optional<QString> szMerged = mergeThunarActions(
        QString::fromUtf8(szBase), blShown ? contextMenuCommands() : QList<CContextMenuCommand>(), szStarter);
    if (!szMerged) {
        qWarning().noquote() << "context menu:" << szPath << "is not a list of actions Thunar wrote and stays as it is";
        return false;
    }
    if (szWas && szMerged->toUtf8() == *szWas)
        return true;
    fileSystem().makePath(QFileInfo(szPath).absolutePath());
    return replaceIfUnchanged(szPath, szMerged->toUtf8(), szWas, nMode) == WinError::Success;
}

// A file under a name an earlier version wrote under goes while it is the
// program's; anything else there is the user's, stays and is no failure.
bool removeRetiredFile(const QString &szPath)
{
    EmEntryKind emKind = EmEntryKind::None;
    const std::optional<QByteArray> szWas = readRegularFile(szPath, emKind);
    return !(szWas && isOwnEntry(*szWas)) || removeOwnFile(szPath, isOwnEntry);
}

// What Python compiled of the Nautilus extension goes with it: the modules
// named after it that hold its menu's name. How many stay.
int removeCompiledExtension(const QString &szData)
{
    const QString szCache = szData + QStringLiteral("/nautilus-python/extensions/__pycache__");
    int nLeft = 0;
    for (const QString &szName : QDir(szCache).entryList({kNautilusModule + QStringLiteral(".*.pyc")},
                                                         QDir::Files | QDir::Hidden | QDir::System)) {
        EmEntryKind emKind = EmEntryKind::None;
        const QString szPath = szCache + QLatin1Char('/') + szName;
        const auto fnOwn = [](const QByteArray &szContent) { return szContent.contains(kNautilusMenuName.toUtf8()); };
        const std::optional<QByteArray> szWas = readRegularFile(szPath, emKind);
        if (szWas && fnOwn(*szWas) && !removeOwnFile(szPath, fnOwn))
            ++nLeft;
    }
    return nLeft;
}

// The record of the folders the program made for its entries, beside the
// switch's marker in the program's private folder; none without a marker.
QString entryFolderRecord(const QString &szMarker)
{
    return szMarker.isEmpty() ? QString()
                              : QFileInfo(szMarker).absolutePath() + QStringLiteral("/context_menu_folders");
}

} // namespace

QList<CContextMenuCommand> contextMenuCommands()
{
    return {{1, FileManagerEntries::tr("Rename files")},        {8, FileManagerEntries::tr("Rename folders")},
            {2, FileManagerEntries::tr("Change file times")},   {16, FileManagerEntries::tr("Change folder times")},
            {4, FileManagerEntries::tr("Extract file names")},  {32, FileManagerEntries::tr("Extract folder names")},
            {64, FileManagerEntries::tr("Common settings")}};
}

QList<CFileManagerFile> fileManagerFiles(const QString &szStarter, const QString &szMarker)
{
    QList<CFileManagerFile> stFiles;
    stFiles << CFileManagerFile{QStringLiteral("nautilus-python/extensions/%1.py").arg(kNautilusModule),
                                nautilusExtension(szStarter, szMarker), false};
    stFiles << CFileManagerFile{QStringLiteral("kio/servicemenus/com.tolvane.velmo.desktop"), dolphinServiceMenu(szStarter),
                                true};
    const QList<CContextMenuCommand> stCommands = contextMenuCommands();
    for (int i = 0; i < stCommands.size(); ++i)
        stFiles << CFileManagerFile{QStringLiteral("nemo/actions/velmo-%1.nemo_action").arg(menuPlace(i)),
                                    nemoAction(szStarter, stCommands.at(i)), false};
    return stFiles;
}

QStringList retiredFileManagerFiles()
{
    // Nemo's actions were named by the command's number until their names
    // took the menu's order.
    QStringList stFiles;
    for (const int nCommand : {1, 2, 4, 8, 16, 32, 64})
        stFiles << QStringLiteral("nemo/actions/velmo-%1.nemo_action").arg(nCommand);
    return stFiles;
}

QString desktopExecArgument(const QString &szArgument)
{
    QString szQuoted;
    for (const QChar c : szArgument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            szQuoted += QLatin1Char('\\');
        szQuoted += c;
    }
    szQuoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + szQuoted + QLatin1Char('"');
}

QString shellQuoted(const QString &szArgument)
{
    QString szQuoted = szArgument;
    szQuoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + szQuoted + QLatin1Char('\'');
}

int syncFileManagerEntries(const QString &szStarter, const QString &szMarker, bool blShown)
{
    // Entries that would start nothing are not written; those there stay.
    if (blShown && !QFileInfo(szStarter).isExecutable())
        return 0;
    const QString szData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (szData.isEmpty())
        return 1;
    const QString szRecord = entryFolderRecord(szMarker);
    int nLeft = 0;
    for (const QString &szRetired : retiredFileManagerFiles()) {
        if (!removeRetiredFile(szData + QLatin1Char('/') + szRetired))
            ++nLeft;
    }
    for (const CFileManagerFile &stFile : fileManagerFiles(szStarter, szMarker)) {
        if (!syncOwnFile(szData, szRecord, szData + QLatin1Char('/') + stFile.szRelativePath,
                         blShown ? std::optional<CFileManagerFile>(stFile) : std::nullopt))
            ++nLeft;
    }
    if (blShown) {
        // Python compiles the extension into this folder: made with it, it is
        // the program's to remove with it, once empty.
        makeEntryFolder(szData, szData + QStringLiteral("/nautilus-python/extensions/__pycache__"), szRecord);
    } else {
        nLeft += removeCompiledExtension(szData);
        removeEmptyEntryFolders(szRecord);
    }
    if (!syncThunarActions(szStarter, blShown))
        ++nLeft;
    return nLeft;
}
