#pragma once

#include "EntryId.h"
#include "WinError.h"

#include <QByteArray>
#include <QString>

// A file the program made and keeps open from its making until it is written and
// closed (IFileSystem::createHeldFile): what it writes goes into that very file,
// wherever its name has gone meanwhile. While it is open its inode cannot be given
// to another entry, so a path leads to it exactly when the path's device and inode
// are its own, whatever stamps the file system keeps. Closed when it goes.
//
// It is written and emptied only while it is as the program left it (its size and
// change time, read through the descriptor, as after its making or its own last
// write, and where the file system's clock cannot tell a later write by them, its
// bytes as the program wrote them): a user who wrote into it in place keeps their
// bytes (EntryChanged).
class IHeldFile
{
public:
    virtual ~IHeldFile() = default;

    // Replaces its whole content by szData, a failure told only when a descriptor
    // of the file is closed included; a failure may leave part written.
    int write(const QByteArray &szData)
    {
        const int nCode = writeBytes(szData);
        return nCode != WinError::Success ? nCode : closeCopy();
    }
    // write's first step: the bytes go in through the descriptor.
    virtual int writeBytes(const QByteArray &szData) = 0;
    // write's second step: a duplicate of the descriptor is closed, where a network
    // or FUSE file system tells of a write it lost, while the file itself stays held.
    virtual int closeCopy() = 0;
    // Empties it (a full disk gets the space back).
    virtual int empty() = 0;
    // Whether szPath, a link not followed, leads to this file now (false for
    // nothing there). Looked at, never opened.
    virtual int isAt(const QString &szPath, bool &blAt) = 0;
    // Its identity as IFileSystem::madeEntryIdIn gives it, read from the open file.
    virtual int identity(CEntryId &stId) = 0;
};
