/*
 * Swaps in a file's new content by way of a stage file beside it: make the stage under a random
 * name, have the callback fill it, then put it in the target's place. The first failing step
 * decides the code returned, and a stage already made is then cleaned up.
 */
#include "WholeFile.h"

#include "FileSystem.h"
#include "IFileSystem.h"
#include "WinError.h"

#include <QRandomGenerator>

int replaceWholeFile(const QString &szPath, const QByteArray &szData)
{
    return replaceWholeFileBy(szPath, [&szData](const QString &szNew, const CEntryId &stMade) {
        return fileSystem().writeFile(szNew, szData, stMade);
    });
}

int replaceWholeFileBy(const QString &szPath, const WholeFileFill &fnFill)
{
    IFileSystem &fs = fileSystem();
    QString szStage;
    CEntryId stMade;
    int nCode = WinError::FileExists;
    // Only a taken name is worth another try; after eight of them FileExists goes back to the
    // caller.
    for (int i = 0; i < 8 && nCode == WinError::FileExists; ++i) {
        szStage = szPath + QStringLiteral(".new-") + QString::number(QRandomGenerator::global()->generate(), 36);
        nCode = fs.createNewFile(szStage, &stMade);
    }
    if (nCode != WinError::Success)
        return nCode;
    nCode = fnFill(szStage, stMade);
    if (nCode == WinError::Success)
        nCode = fs.replaceEntry(szStage, szPath);
    // The stage goes while it is the file made here, whatever was done to its name.
    if (nCode != WinError::Success)
        fs.removeIfProven(szStage, QStringLiteral("~velmo-stage-"), [&fs, &stMade](const QString &szAside) {
            // An unreadable identity counts as a replaced entry, too.
            CEntryId stThere;
            return fs.entryId(szAside, stThere) == WinError::Success && stThere == stMade ? int(WinError::Success)
                                                                                        : int(WinError::EntryReplaced);
        });
    return nCode;
}
