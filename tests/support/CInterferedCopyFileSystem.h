#pragma once

#include "CLinuxFileSystem.h"

#include <QString>

// The real file system, where every move goes to another file system (as EXDEV
// gives it) and its copies are got in the way of: somebody removes the next copy
// as it is made and saves a file of their own ("theirs") under its name, and the
// write or the change of mode fails with a chosen error.
class CInterferedCopyFileSystem : public CLinuxFileSystem
{
public:
    QString replaced;   // the next copy's target, replaced just before its bytes are written
    int writeErrno = 0; // of every write, after the replacement
    int modeErrno = 0;  // of every change of mode

protected:
    // Stands in for the rename through descriptors as for the one by paths.
    int renameNoReplaceIn(int fdFrom, const QByteArray &szName, int fdTo, const QByteArray &szNewName) override
    {
        return renameNoReplaceByPaths(fdFrom, szName, fdTo, szNewName);
    }
    int renameNoReplace(const QByteArray &szSrc, const QByteArray &szDst) override;
    bool copyBytes(int fdIn, int fdOut, BytesDigest::CDigester *lpDigester) override;
    int changeModeOfOpen(int fd, unsigned nMode) override;
};
