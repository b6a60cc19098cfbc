/*
 * Interprets stored setting values, decides which saved templates can be used again, and carries
 * the context-menu switch out to disk. The value readers take any QVariant and go through its
 * text, so they do not depend on how the settings backend typed it. For the switch, a marker file
 * beside the settings is updated first and the file managers' entries second, both from the same
 * path and flag.
 */
#include "SettingsValues.h"

#include "AppPaths.h"
#include "FileManagerEntries.h"
#include "FileSystem.h"
#include "IFileSystem.h"
#include "PrivateFiles.h"
#include "WinError.h"

#include <QDir>
#include <QFileInfo>

bool storedSwitch(const QVariant &stValue)
{
    const QString szValue = stValue.toString();
    // A missing key arrives as an invalid QVariant with empty text and so reads as off. "FALSE" is
    // off as well, but "no" is on.
    return !(szValue.isEmpty() || szValue == QLatin1String("0") ||
             szValue.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

std::optional<int> storedInt(const QVariant &stValue)
{
    bool blOk = false;
    // toInt() rejects the whole text on stray characters or overflow: " 12 " gives 12, while "1.5"
    // and "" give none.
    const int nValue = stValue.toString().trimmed().toInt(&blOk);
    return blOk ? std::optional<int>(nValue) : std::nullopt;
}

bool templateSuffixFits(EmCreateType emCreateType, const QString &szSuffix)
{
    switch (emCreateType) {
    case EmCreateType::Word: return szSuffix == QLatin1String("doc") || szSuffix == QLatin1String("docx");
    case EmCreateType::Excel: return szSuffix == QLatin1String("xls") || szSuffix == QLatin1String("xlsx");
    case EmCreateType::Ppt: return szSuffix == QLatin1String("ppt") || szSuffix == QLatin1String("pptx");
    case EmCreateType::Pdf: return szSuffix == QLatin1String("pdf");
    case EmCreateType::Txt: return szSuffix == QLatin1String("txt");
    case EmCreateType::Other: return true;
    default: return false;
    }
}

bool isExistingFile(const QString &szPath)
{
    CEntryStatus stStatus;
    return !szPath.isEmpty() && fileSystem().entryStatus(szPath, stStatus) == 0 && stStatus.kind == EmEntryKind::File;
}

std::optional<QString> restorableTemplateSuffix(const QString &szPath, EmCreateType emCreateType)
{
    if (szPath.isEmpty() || emCreateType == EmCreateType::Folder || !isExistingFile(szPath))
        return std::nullopt;
    // suffix() takes what follows the last dot, so "a.b.docx" gives "docx". For Other a file
    // without a dot yields a present but empty suffix, which differs from none.
    const QString szSuffix = QFileInfo(szPath).suffix();
    if (!templateSuffixFits(emCreateType, szSuffix))
        return std::nullopt;
    return szSuffix;
}

QString contextMenuMarkerPath(const QString &szSettingsFile)
{
    return QStringLiteral("%1/hide_context_menu").arg(QFileInfo(szSettingsFile).absolutePath());
}

void syncContextMenuMarker(const QString &szSettingsFile, bool blContextMenuItem)
{
    // Only in a folder of this user alone, as the settings themselves: nothing is
    // made or removed where others may put things or the path leads elsewhere.
    if (szSettingsFile.isEmpty() || !makePrivateFolder(QFileInfo(szSettingsFile).absolutePath()))
        return;
    const QString szMarker = contextMenuMarkerPath(szSettingsFile);
    // Failures are not reported: the marker only hints to whatever shows the entry.
    // Only a file goes: a folder or link put under its name stays.
    if (blContextMenuItem)
        fileSystem().removeIfProven(szMarker, QStringLiteral("~velmo-marker-"), [](const CAsideEntry &stAside) {
            return stAside.kind == EmEntryKind::File ? int(WinError::Success) : int(WinError::EntryReplaced);
        });
    else
        fileSystem().createNewFile(szMarker);
}

void applyContextMenuSwitch(const QString &szSettingsFile, bool blContextMenuItem)
{
    syncContextMenuMarker(szSettingsFile, blContextMenuItem);
    syncFileManagerEntries(appDirPath() + QStringLiteral("/TarvRightMenu"),
                           szSettingsFile.isEmpty() ? QString() : contextMenuMarkerPath(szSettingsFile), blContextMenuItem);
}
