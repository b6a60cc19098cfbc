/*
 * Finds, makes and filters for the folders and templates that the window's pickers and open button
 * work with. Paths are brought to clean form with '/' before they are taken apart, and go back to
 * the caller in native separators. Nothing is kept between calls.
 */
#include "OutputFolders.h"

#include "MadeFolders.h"
#include "RuleCodes.h"
#include "platform/WinError.h"
#include "platform/filesystem/FileSystem.h"
#include "platform/filesystem/IFileSystem.h"

#include <QDir>

QString nearestExistingFolder(const QString &szPath)
{
    if (szPath.isEmpty())
        return QString();
    QString szFolder = QDir::cleanPath(QDir::fromNativeSeparators(szPath));
    // Climbs one level a turn: with only /home/u present, /home/u/x/y is tried, then /home/u/x,
    // then /home/u, which is returned. A relative path ends when no slash is left, and the root
    // ends the loop because it has no parent.
    for (;;) {
        CEntryStatus stStatus;
        if (fileSystem().entryStatus(szFolder, stStatus) == 0 && stStatus.kind == EmEntryKind::Folder)
            return QDir::toNativeSeparators(szFolder);
        const int nSlash = szFolder.lastIndexOf(QLatin1Char('/'));
        if (nSlash < 0 || szFolder == QLatin1String("/"))
            return QString();
        // Cutting "/x" at its slash would leave an empty path, so the root is put in by hand.
        szFolder = nSlash == 0 ? QStringLiteral("/") : szFolder.left(nSlash);
    }
}

QString makeShownFolder(const QString &szShown, bool blSubFolder)
{
    const QString szClean = QDir::cleanPath(QDir::fromNativeSeparators(szShown));
    const int nSlash = szClean.lastIndexOf(QLatin1Char('/'));
    QString szFolder = szClean;
    // "/out/Sub" is split into the parent "/out" and the name "Sub". szFolder already holds the
    // clean path, which is the answer when the plain makePath branch succeeds.
    const int nCode = blSubFolder && nSlash >= 0
        ? MadeFolders::makeOwnSubFolder(nSlash > 0 ? szClean.left(nSlash) : QStringLiteral("/"),
                                        szClean.mid(nSlash + 1), szFolder)
        : MadeFolders::makePath(szClean);
    return nCode == WinError::Success ? QDir::toNativeSeparators(szFolder) : szShown;
}

QString createTemplateFilter(int nCreateType)
{
    switch (fromCode<EmCreateType>(nCreateType)) {
    case EmCreateType::Word:
        return QStringLiteral("(*.doc *.docx)");
    case EmCreateType::Excel:
        return QStringLiteral("(*.xls *.xlsx)");
    case EmCreateType::Ppt:
        return QStringLiteral("(*.ppt *.pptx)");
    case EmCreateType::Pdf:
        return QStringLiteral("(*.pdf)");
    case EmCreateType::Txt:
        return QStringLiteral("(*.txt)");
    case EmCreateType::Other:
        return QStringLiteral("(*.*)");
    default:
        return QString();
    }
}
