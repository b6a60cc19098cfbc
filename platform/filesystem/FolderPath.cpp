#include "FolderPath.h"

#include "IFileSystem.h"
#include "WinError.h"

#include <QStringList>

namespace FolderPath {

QString parentOf(const QString &szPath)
{
    const int nSlash = szPath.lastIndexOf(QLatin1Char('/'));
    return nSlash > 0 ? szPath.left(nSlash) : QString();
}

int makeLevel(IFileSystem &fs, const QString &szPath, const CHeldFolder &stParent, const MadeLevel &fnMade,
              CHeldFolder &stHeld)
{
    stHeld = CHeldFolder();
    const QString szName = szPath.mid(szPath.lastIndexOf(QLatin1Char('/')) + 1);
    // Its identity, read through the hold as it was made, tells a folder made
    // again on the same inode number later from it.
    int nCode = fs.makeHeldDirIn(stParent, szName, stHeld);
    if (nCode == WinError::Success && !stHeld.isNull() && fnMade)
        fnMade(szPath, stHeld, stHeld.id());
    // Taken (183) since the look: by this user, it serves; by anyone else, or
    // anything but a folder, it would receive what is put there. Judged through
    // a hold on it, so the folder judged is the one used.
    if ((nCode == WinError::Success && stHeld.isNull()) || nCode == WinError::AlreadyExists)
        nCode = fs.holdOwnFolderIn(stParent, szName, stHeld);
    return nCode;
}

int make(IFileSystem &fs, const QString &szPath, EmThere emThere, const MadeLevel &fnMade, QString *lpRefused,
         CHeldFolder *lpHeld)
{
    QStringList stMissing; // deepest first
    EmEntryKind emKind = EmEntryKind::None;
    QString szBase;
    for (QString szLevel = szPath; !szLevel.isEmpty(); szLevel = parentOf(szLevel)) {
        if (fs.entryKind(szLevel, emKind) == WinError::Success && emKind != EmEntryKind::None) {
            szBase = szLevel;
            break;
        }
        stMissing.append(szLevel);
    }
    CHeldFolder held;
    int nCode = WinError::Success;
    if (stMissing.isEmpty() && emThere == EmThere::OwnOnly)
        nCode = emKind == EmEntryKind::Folder ? fs.holdOwnFolder(szPath, held) : int(WinError::AlreadyExists);
    else
        nCode = fs.holdFolder(szBase.isEmpty() ? QStringLiteral("/") : szBase, held);
    for (int i = stMissing.size() - 1; i >= 0 && nCode == WinError::Success; --i) {
        const CHeldFolder parent = held;
        nCode = makeLevel(fs, stMissing.at(i), parent, fnMade, held);
        if (nCode == WinError::AlreadyExists && lpRefused)
            *lpRefused = stMissing.at(i);
    }
    if (nCode == WinError::Success && lpHeld)
        *lpHeld = held;
    return nCode;
}

} // namespace FolderPath
