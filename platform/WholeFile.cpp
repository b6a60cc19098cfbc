#include "WholeFile.h"

#include "FileSystem.h"
#include "IFileSystem.h"
#include "WinError.h"

int saveWholeFile(const QString &szPath, const QByteArray &szData, const CEntryId &stReserved)
{
    IFileSystem &fs = fileSystem();
    if (stReserved.isNull()) {
        const int nCode = fs.createNewFile(szPath);
        if (nCode != WinError::Success && nCode != WinError::FileExists)
            return nCode;
    }
    return fs.writeFile(szPath, szData, stReserved);
}
