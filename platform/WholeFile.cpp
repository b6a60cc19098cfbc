#include "WholeFile.h"

#include "FileSystem.h"
#include "IFileSystem.h"
#include "WinError.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

int saveWholeFile(const QString &szPath, const QByteArray &szData)
{
    IFileSystem &fs = fileSystem();
    const int nCode = fs.createNewFile(szPath);
    if (nCode != WinError::Success && nCode != WinError::FileExists)
        return nCode;
    return fs.writeFile(szPath, szData);
}

int replaceWholeFile(const QString &szPath, const QByteArray &szData)
{
    IFileSystem &fs = fileSystem();
    QString szStage;
    CEntryId stMade;
    int nCode = WinError::FileExists;
    for (int i = 0; i < 8 && nCode == WinError::FileExists; ++i) {
        szStage = szPath + QStringLiteral(".new-") + QString::number(QRandomGenerator::global()->generate(), 36);
        nCode = fs.createNewFile(szStage, &stMade);
    }
    if (nCode != WinError::Success)
        return nCode;
    nCode = fs.writeFile(szStage, szData, stMade);
    if (nCode == WinError::Success
        && std::rename(QFile::encodeName(szStage).constData(), QFile::encodeName(szPath).constData()) != 0)
        nCode = WinError::fromErrno(errno);
    if (nCode != WinError::Success)
        fs.deleteFile(szStage);
    return nCode;
}
