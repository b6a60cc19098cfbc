#pragma once

#include "EntryId.h"

#include <functional>

// A regular file opened for reading, a link never followed, and held open while
// this lives (IFileSystem::openFileIn): what is read of it is read of this very
// file, wherever its name goes meanwhile, and its inode goes to no other entry,
// so two looks taken now tell exactly whether a name leads to it
// (CEntryId::isSameEntryNow), whatever the file system keeps of an identity.
// What reads all of a large file reads it here before anything is done by name:
// a stop or a kill within the reading then leaves every name as it was.
class IOpenedFile
{
public:
    virtual ~IOpenedFile() = default;

    // The digest of all its bytes, as IFileSystem::bytesDigest takes it, read from
    // the start through the descriptor (or one opened afresh through it, on the very
    // same file, wherever its name went). fnKeepGoing as for bytesDigest.
    virtual int bytesDigest(CBytesDigest &stDigest, const std::function<bool()> &fnKeepGoing = {}) = 0;
    // Its identity now, as IFileSystem::madeEntryIdIn gives it, read through the descriptor.
    virtual int identity(CEntryId &stId) = 0;
};
