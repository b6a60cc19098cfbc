#pragma once

#include "CHeldFolder.h"
#include "EntryId.h"

#include <QString>

#include <functional>

class IFileSystem;

// The one way a path of folders is made (IFileSystem::makePath, and
// MadeFolders, which notes and marks what it made). Each missing level is made
// on its own, exclusively, from the nearest level there down, by its name in a
// hold on the level above it (IFileSystem::makeHeldDirIn), never by its path,
// which someone may point elsewhere once a level is made. A level someone else
// makes meanwhile is theirs: it serves only while it is a folder of this user's
// (a link not followed), else 183 and nothing is made below it. The nearest
// level there is taken as the path leads to it (the folder chosen may be
// reached through a link).
namespace FolderPath {

// How a folder at the path asked for, with nothing missing, is taken.
enum class EmThere {
    OwnOnly,  // only as a folder of this user's itself, a link not followed: in a
              // folder others may write, anything else would receive what is put in
    AsChosen, // as the path leads to it: the folder a user chose
};

// The parent of a clean absolute path; empty for the root.
QString parentOf(const QString &szPath);

// Told of each level made here, with its hold and its identity read through it
// (with the inode generation): what removing it again later is proven by.
using MadeLevel = std::function<void(const QString &szPath, const CHeldFolder &stHeld, const CEntryId &stId)>;

// Makes the last name of szPath in the folder stParent holds (held at szPath's
// parent, so that it lands there whatever that path leads to by now), or takes
// it where it is a folder of this user's, held in stHeld either way: 0, the
// failure code, or 183 for anything else there.
int makeLevel(IFileSystem &fs, const QString &szPath, const CHeldFolder &stParent, const MadeLevel &fnMade,
              CHeldFolder &stHeld);

// Makes szPath (clean, absolute) a folder, level by level as above: 0 when it
// is one afterwards, else the failure code; 183 with the level refused in
// lpRefused, when given. lpHeld, when given, gets a hold on szPath.
int make(IFileSystem &fs, const QString &szPath, EmThere emThere, const MadeLevel &fnMade = {},
         QString *lpRefused = nullptr, CHeldFolder *lpHeld = nullptr);

} // namespace FolderPath
