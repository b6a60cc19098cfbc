#include "NameExport.h"

#include "platform/FileSystem.h"
#include "platform/IFileSystem.h"
#include "platform/WinError.h"

#include <QDir>
#include <QFileInfo>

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
    if (nDot < 0 || QFileInfo(szPath).isDir())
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
    QString szPath = QDir(szDir).absoluteFilePath(szExt.isEmpty() ? szName : szName + QLatin1Char('.') + szExt);
    // Bounded, so that a folder that refuses every name cannot keep the job forever.
    constexpr qint64 kMaxTries = 1000000;
    for (qint64 n = 1; n <= kMaxTries; ++n) {
        if (blReserve) {
            const int nCode = fileSystem().createNewFile(szPath);
            if (nCode == 0)
                return szPath;
            if (nCode != WinError::FileExists && nCode != WinError::AlreadyExists)
                return QString();
        } else if (!QFileInfo::exists(szPath) && !QFileInfo(szPath).isSymLink()) {
            return szPath;
        }
        szPath = QDir(szDir).absoluteFilePath(szExt.isEmpty() ? QStringLiteral("%1(%2)").arg(szName).arg(n)
                                                              : QStringLiteral("%1(%2).%3").arg(szName).arg(n).arg(szExt));
    }
    return QString();
}
