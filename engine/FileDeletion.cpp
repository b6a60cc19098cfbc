#include "FileDeletion.h"

#include "FileSystem.h"
#include "IFileSystem.h"
#include "WinError.h"

int deleteFileForce(const QString &szPath)
{
    IFileSystem &fs = fileSystem();
    const int nCode = fs.deleteFile(szPath);
    if (nCode != WinError::AccessDenied)
        return nCode;
    bool blWritable = true;
    if (fs.ownerWritable(szPath, blWritable) != WinError::Success || blWritable
        || fs.setOwnerWritable(szPath, true) != WinError::Success)
        return WinError::AccessDenied;
    const int nRetry = fs.deleteFile(szPath);
    // Still there: leave it read-only as it was found.
    if (nRetry != WinError::Success)
        fs.setOwnerWritable(szPath, false);
    return nRetry;
}
