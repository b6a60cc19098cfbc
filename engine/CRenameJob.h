#pragma once

#include "ClashNames.h"
#include "FileInfo.h"
#include "FolderTree.h"
#include "MadeFolders.h"
#include "NameLimits.h"

#include <QHash>
#include <QString>
#include <QVector>

struct COperatorJobContext;
struct OperParam;

// One rename, move or copy run over the rows of a file table (business types
// 1 and 2): every row's entry goes to its new name, a clash is renumbered
// when asked, each row's outcome goes back to the table and the entries that
// changed form one undo batch.
class CRenameJob
{
public:
    // stClashNumbers: the numbers given to clashing targets; emptied at the end.
    CRenameJob(const COperatorJobContext &stContext, CClashNumbers &stClashNumbers);

    void run();
    // The folder a move or copy put entries into (the output folder made, which
    // may be a numbered other of the product sub-folder); empty when none went.
    QString filledFolder() const;

private:
    struct Outcome
    {
        int code = 0;
        QString text;
    };

    void runRow(int nViewRow);
    // The first attempt onto szTarget, and the renumbered ones after a clash.
    // szTarget is set anew once the output folder is made: it may be another of
    // the product sub-folder than foreseen.
    Outcome attemptFirst(FileInfo &stInfo, const QString &szPath, QString &szTarget);
    Outcome retryRenumbered(FileInfo &stInfo, const QString &szPath, QString &szTarget);
    // Why the entry may not be given szNewName where it goes (checked before any attempt).
    EmNameRefusal refusal(const FileInfo &stInfo, const QString &szNewName);
    // szTarget was taken under its own name.
    void takeTarget(const QString &szTarget);
    // Moves or copies the entry, proven the listed one through its held folder,
    // to szNewName in the held folder it goes to (by mode); 0 or the failure code.
    int transfer(FileInfo &stInfo, const QString &szPath, const QString &szNewName);
    // Holds the folder the rows of szFolder are taken from, unless it is the one
    // held last: 0, FolderMoved where it is no longer the folder first held
    // there in this run, or the code of the hold.
    int holdSource(const QString &szFolder);
    // 0 while the entry stInfo names in the held source folder is the one listed
    // (FolderMoved otherwise, or the code of the look): read through the hold
    // just before each act, so that only the listed entry leaves.
    int proveListed(FileInfo &stInfo);
    // The folder szNewName goes into: the held source folder in place, else the
    // held output folder.
    const CHeldFolder &targetFolder() const;
    QString baseFolder(const FileInfo &stInfo) const;
    // The output folder, made when the first entry needs it (so a run that moves
    // nothing makes nothing); false when it cannot be had.
    bool readyOutputFolder();
    // Makes the output folder unless it is there, noting which folders the program
    // made; false when the folder cannot be had.
    bool makeOutputFolder();
    // The outcome of a row whose output folder cannot be had.
    Outcome outputFailure() const;
    // Removes the folders this run made again when nothing went into them.
    void dropUnusedOutputFolder();
    // Record bookkeeping of a row that succeeded; stInfo is used up.
    void recordSuccess(int nModelRow, FileInfo &stInfo, const QString &szPath, const QString &szTarget);
    // Once the rows are done: the rows of a folder renamed or moved away since
    // its check (the output folder of a move or copy too) name a place their
    // entries are not, and say so.
    void sayMovedFolders();
    // Whether the folder at szFolder is no longer stFirst (as read through its
    // first hold): nothing there, or another folder.
    static bool movedAway(const QString &szFolder, const CEntryId &stFirst);

    const COperatorJobContext &m_context;
    CClashNumbers &m_clashNumbers;
    OperParam *m_rec = nullptr;
    EmSaveAsType m_mode = EmSaveAsType::InPlace;
    QString m_chosenDir; // the output folder the user chose, clean
    QString m_outputDir;
    QString m_outputRefused; // a level of it that is someone else's or a link
    int m_outputCode = 0; // why the output folder cannot be had
    bool m_outputUsable = true;
    bool m_outputTried = false;
    // The output folder and those above it made by the program: the undo may remove them.
    CMadeFolders m_outputMade;
    CMadeFolders m_outputMadeHere; // the folders made by this very run, innermost first
    // The output folder as checked, held: every entry, and every level of a
    // folder copied, goes in by name through it.
    CHeldFolder m_outputHeld;
    bool m_outputUndecodable = false;
    bool m_autoRename = false;
    quint32 m_runId = 0;
    int m_statusColumn = -1;
    QList<FileInfo> m_batch;
    // The output folder as the run found it, and what the last folder copy made.
    CEntryId m_outputId;
    CMadeEntries m_madeInside;
    CEntryId m_madeCopy; // what the last file copy made
    CEntryId m_movedId;  // what the last move moved, as read at its new name (null: not read)
    // The folder the last rows were taken from, held, and why it could not be.
    QString m_sourcePath;
    CHeldFolder m_sourceHeld;
    int m_sourceCode = 0;
    // Each source folder as read through its first hold: a later hold of the
    // same path must be that folder, and a move records it as the one its
    // entries left.
    QHash<QString, std::shared_ptr<const CLeftFolder>> m_sourceIds;
    // The rows that succeeded by the folder their entry is in now: the source
    // folder in place, the output folder of a move or copy.
    QHash<QString, QVector<int>> m_doneRows;
    CUndecodablePaths m_undecodable;
    CNameLimits m_limits;
};
