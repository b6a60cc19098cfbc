#include "NameExport.h"

#include "ClashNames.h"
#include "platform/FileSystem.h"
#include "platform/IFileSystem.h"
#include "platform/WinError.h"

#include <QDir>

ExportSwitches ExportSwitches::fromRecord(int nRuleFlags, int nExtRuleKind, int nTimeAttrFlags)
{
    ExportSwitches stSwitches;
    stSwitches.withExtension = (nRuleFlags & 4) && nExtRuleKind == 10;
    stSwitches.location = nRuleFlags & 0x20;
    stSwitches.created = (nRuleFlags & 0x10) && (nTimeAttrFlags & 1);
    stSwitches.modified = (nRuleFlags & 0x10) && (nTimeAttrFlags & 2);
    return stSwitches;
}

QString exportedName(const QString &szPath, bool blWithExtension)
{
    const QString szFileName = szPath.mid(szPath.lastIndexOf(QLatin1Char('/')) + 1);
    const int nDot = blWithExtension ? -1 : szFileName.lastIndexOf(QLatin1Char('.'));
    // Only a name with a dot asks the disk whether it names a folder.
    CEntryStatus stStatus;
    if (nDot < 0
        || (fileSystem().entryStatus(szPath, stStatus) == WinError::Success && stStatus.kind == EmEntryKind::Folder))
        return szFileName;
    return szFileName.left(nDot);
}

QString exportLine(const QString &szName, const ExportSwitches &stSwitches, const QString &szLocation,
                   const QString &szCreated, const QString &szModified)
{
    static const QString kGap = QStringLiteral("  ");
    QString szLine = szName;
    if (stSwitches.location)
        szLine += kGap + szLocation;
    if (stSwitches.created)
        szLine += kGap + szCreated;
    if (stSwitches.modified)
        szLine += kGap + szModified;
    return szLine;
}

QString freeExportPath(const QString &szDir, const QString &szName, const QString &szExt, bool blReserve)
{
    const auto fnProbe = [blReserve](const QString &szPath) {
        if (!blReserve)
            return probeExisting(szPath);
        const int nCode = fileSystem().createNewFile(szPath);
        if (nCode == WinError::Success)
            return EmPathProbe::Free;
        return nCode == WinError::FileExists || nCode == WinError::AlreadyExists ? EmPathProbe::Taken
                                                                                 : EmPathProbe::Failed;
    };
    const QString szFolder = QDir(szDir).absolutePath();
    const QString szPath = joinFolder(szFolder, joinSuffix(szName, szExt));
    switch (fnProbe(szPath)) {
    case EmPathProbe::Free:
        return szPath;
    case EmPathProbe::Failed:
        return QString();
    case EmPathProbe::Taken:
        break;
    }
    return findNumberedTarget(szFolder, szName, szExt, 1, fnProbe).path;
}
