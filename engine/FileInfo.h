#pragma once

#include "EntryId.h"
#include "IFileSystem.h"
#include "MadeFolders.h"
#include "RuleCodes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVector>

#include <memory>

// A level above the folder an entry left, as the run read it, each reached as
// the ".." of the one below through its hold: its permission bits and the
// folder holding it. Where it is gone too, the undo makes it again as it makes
// the folder itself, only in that folder.
struct CLeftLevel
{
    int mode = -1;
    CEntryId parent;
};

// Of a move, the folder an entry left, as the run read it through the hold the
// entry left from, before it left: what its undo proves the way back by.
struct CLeftFolder
{
    CEntryId id; // the folder itself, its generation included
    // The folder holding it then and its permission bits: where it is gone, the
    // undo makes it again only in that folder, no more open to others than it was.
    // Null and -1 where not read.
    CEntryId parent;
    int mode = -1;
    // The levels above, nearest first: above[0] is the folder parent names,
    // above[i] the one above[i - 1].parent names. No further than the folder's
    // path names levels, and empty where none was read: then only the folder
    // itself is made again.
    QVector<CLeftLevel> above;

    // The identity of level nLevel (0 the folder, 1 its parent, ...), null where not read.
    CEntryId levelId(int nLevel) const
    {
        if (nLevel <= 1)
            return nLevel == 0 ? id : parent;
        return nLevel - 2 < above.size() ? above.at(nLevel - 2).parent : CEntryId();
    }
    // The permission bits of level nLevel, -1 where not read.
    int levelMode(int nLevel) const
    {
        if (nLevel == 0)
            return mode;
        return nLevel - 1 < above.size() ? above.at(nLevel - 1).mode : -1;
    }
};

// Record of one listed file or folder. A plain value type.
struct FileInfo
{
    bool isDir = false;
    EmSaveAsType saveAsType = EmSaveAsType::InPlace; // save mode of the last rename (for undo)
    QString saveToDir;        // output folder of the last rename (for undo)
    QString absoluteFilePath; // the key of the entry
    QString fileName;
    QString absolutePath;
    QString baseName;
    QString completeBaseName;
    QString suffix;
    QString completeSuffix;
    QDateTime birthTime;
    QDateTime lastModified;
    QDateTime lastRead;
    CSubMillis subMillis; // of lastModified and lastRead, for writing them back exactly
    // The permission bits (07777) when its status was read; -1 where unknown.
    // A move records them: moved across file systems to a disk that keeps modes
    // of its own (FAT, exFAT), the undo gives them back.
    int mode = -1;
    // The entry's identity when its status was read (a link not followed); null
    // when unknown, as after a move back from another folder.
    CEntryId id;
    QString importedName;
    QString newName;
    QString newBaseName;
    qint64 nameNumber = 0;
    QString newSuffix;
    qint64 suffixNumber = 0;
    // What the last rename left at the new path, so that its undo touches that
    // and nothing else: the entry itself, the output folder it went into (moves
    // and copies), and every entry a folder copy made, by path relative to it.
    // Of a time change, madeEntry is the entry it wrote the times to (a link's target).
    CEntryId madeEntry;
    CEntryId madeInFolder;
    // Of a move, the folder the entry left: its undo puts the entry back only
    // into that folder (even where it is another user's, a team folder, while its
    // numbers prove it), or into one it makes again in its place. Of a rename in
    // place, the folder it was renamed in: its undo tells that folder moved away
    // from a missing entry. One record for all the entries of a folder, shared:
    // a row costs a pointer, not a record.
    // Null where unknown.
    std::shared_ptr<const CLeftFolder> leftFolder;
    // The output folder and those above it, as far as the program made them and
    // holds them: the undo removes them again once empty. Empty: none made.
    CMadeFolders madeFolders;
    QHash<QString, CEntryId> madeInside;

    // The entry at szPath (made absolute and clean) as it is on disk now, links
    // followed; without an entry there only the names are set.
    static FileInfo fromPath(const QString &szPath);
    // Reads the name parts and times again from disk, keeping the other fields;
    // false (times null) when nothing is there.
    bool refreshFrom(const QString &szPath);
    // The name parts of an absolute, clean path, without asking the disk.
    void setNames(const QString &szAbsolutePath);
    // The entry now is at szNewPath, which ends in its new name: the name parts
    // become those of the new name and the new-name fields are cleared.
    void takeNewNames(const QString &szNewPath);
    // Folder or not, the times and the identity, from one look at the entry.
    void setStatus(const CEntryStatus &stStatus);
};

Q_DECLARE_METATYPE(FileInfo)
Q_DECLARE_METATYPE(QList<FileInfo>)

// Registers "FileInfo", "QList<FileInfo>", "QList<QUrl>" and "QList<QString>".
void registerFileInfoMetaTypes();
