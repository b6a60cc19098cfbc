#include "NameExport.h"

#include "ClashNames.h"
#include "FileDeletion.h"
#include "FolderRowLooks.h"
#include "platform/filesystem/FileSystem.h"
#include "platform/filesystem/IFileSystem.h"
#include "platform/WinError.h"

#include <QDir>
#include <functional>

ExportSwitches ExportSwitches::fromRecord(RuleFlags ruleFlags, EmRuleKind emExtRuleKind, TimeAttrs timeAttrs)
{
    ExportSwitches stSwitches;
    const bool blTimes = ruleFlags.testFlag(EmRuleFlag::Times);
    stSwitches.withExtension = ruleFlags.testFlag(EmRuleFlag::ExtRule) && emExtRuleKind == EmRuleKind::Extraction;
    stSwitches.location = ruleFlags.testFlag(EmRuleFlag::ExportPath);
    stSwitches.created = blTimes && timeAttrs.testFlag(EmTimeAttr::Created);
    stSwitches.modified = blTimes && timeAttrs.testFlag(EmTimeAttr::Modified);
    return stSwitches;
}

QString exportedName(const QString &szPath, bool blWithExtension)
{
    return exportedName(szPath, blWithExtension, [&szPath]() { return isFolderOnDisk(szPath); });
}

namespace {
// What recordText writes for ch, or a null character where ch stays.
QChar recordSymbol(ushort ch)
{
    if (ch < 0x20)
        return QChar(ushort(0x2400 + ch));
    if (ch == 0x7F)
        return QChar(ushort(0x2421));
    if (ch == 0x85 || ch == 0x2028 || ch == 0x2029)
        return QChar(ushort(0x2424));
    if (ch == 0xFFFE || ch == 0xFFFF)
        return QChar(QChar::ReplacementCharacter);
    return QChar();
}
} // namespace

QString recordText(const QString &szText, bool *lpReplaced)
{
    // Nearly every name holds none: it goes back shared, not copied.
    int i = 0;
    while (i < szText.size() && recordSymbol(szText.at(i).unicode()).isNull())
        ++i;
    if (i == szText.size())
        return szText;
    QString szOut = szText;
    for (; i < szOut.size(); ++i) {
        const QChar chSymbol = recordSymbol(szOut.at(i).unicode());
        if (!chSymbol.isNull())
            szOut[i] = chSymbol;
    }
    if (lpReplaced)
        *lpReplaced = true;
    return szOut;
}

QString exportLine(const QString &szName, const ExportSwitches &stSwitches, const QString &szLocation,
                   const QString &szCreated, const QString &szModified, bool *lpReplaced)
{
    static const QString kGap = QStringLiteral("  ");
    QString szLine = recordText(szName, lpReplaced);
    if (stSwitches.location)
        szLine += kGap + recordText(szLocation, lpReplaced);
    if (stSwitches.created)
        szLine += kGap + szCreated;
    if (stSwitches.modified)
        szLine += kGap + szModified;
    return szLine;
}

namespace {

// The export path "szFolder/name.ext", or the first "szFolder/name(n).ext"
// fnProbe finds free.
QString firstFreeExportPath(const QString &szFolder, const QString &szName, const QString &szExt,
                            const std::function<EmPathProbe(const QString &)> &fnProbe)
{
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

} // namespace

QString freeExportPath(const QString &szDir, const QString &szName, const QString &szExt)
{
    return firstFreeExportPath(QDir(szDir).absolutePath(), szName, szExt, probeExisting);
}

QString reserveExportPath(const CHeldFolder &stIn, const QString &szName, const QString &szExt,
                          std::unique_ptr<IHeldFile> &lpReserved, int *lpFailure)
{
    // Each name tried is made by name in the held folder: whatever its path
    // leads to by now, the file lands in the folder checked or nowhere.
    const auto fnProbe = [&](const QString &szPath) {
        const int nCode =
            fileSystem().createHeldFileIn(stIn, szPath.mid(szPath.lastIndexOf(QLatin1Char('/')) + 1), lpReserved);
        if (lpFailure)
            *lpFailure = nCode;
        if (nCode == WinError::Success)
            return EmPathProbe::Free;
        return WinError::isTargetTaken(nCode) ? EmPathProbe::Taken : EmPathProbe::Failed;
    };
    return firstFreeExportPath(stIn.path(), szName, szExt, fnProbe);
}

int writeReservedExport(const QString &szPath, IHeldFile &stReserved, const QByteArray &szData)
{
    const int nCode = stReserved.write(szData);
    if (nCode != WinError::Success)
        return nCode;
    bool blAt = false;
    const int nLook = stReserved.isAt(szPath, blAt);
    return nLook != WinError::Success ? nLook : blAt ? WinError::Success : WinError::EntryReplaced;
}

void dropReservedExport(const QString &szPath, IHeldFile &stReserved)
{
    // Emptied first: where it cannot be removed, an empty file stays, never a
    // cut-short one. Written into by someone else since, it is theirs now.
    if (stReserved.empty() == WinError::EntryChanged)
        return;
    deleteHeldIfAt(szPath, stReserved);
}
