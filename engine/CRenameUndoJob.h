#pragma once

#include "CHeldFolder.h"
#include "FileInfo.h"
#include "FileTimes.h"
#include "NameLimits.h"
#include "OperParamStore.h"
#include "RecordAccess.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

struct COperatorJobContext;

// Undo of the last rename batch (business types 1 and 2), last entry first:
// renamed and moved entries go back to their old paths, copies are deleted.
// One result per entry goes to the record's result stack; the table is left
// to the window.
class CRenameUndoJob
{
public:
    explicit CRenameUndoJob(const COperatorJobContext &stContext);

    void run();

private:
    // Undoes one batch item; the key and result it reports.
    QPair<QString, UndoResult> undoItem(const FileInfo &stInfo);
    // Moves back or deletes what the run left (its new name, in the folder it is
    // in now), and only that, through a hold on that folder: 0 or the failure code.
    int undoEntry(const FileInfo &stInfo);
    // 0 while szFolder is still the output folder the run put its entries in, else
    // the failure code of an entry reached through it.
    int outputFolderProof(const QString &szFolder, const CEntryId &stMade);
    // Holds the output folder szFolder (stMade: as the run read it) and proves it
    // that folder through the hold: 0 with stHeld set, else the failure code
    // (FolderMoved where nothing or another folder is at its path). The rows of
    // one folder share the hold.
    int holdOutputFolder(const QString &szFolder, const CEntryId &stMade, CHeldFolder &stHeld);
    // Holds szFolder, where entries were renamed in place, for the look and the
    // rename back of each: 0 with stHeld set, else the code of the hold
    // (FolderMoved where it is no longer lpRenamedIn, the folder as the run read it).
    int holdInPlaceFolder(const QString &szFolder, const CEntryId *lpRenamedIn, CHeldFolder &stHeld);
    // Holds the folder szFolder a moved entry goes back into, for the move: where
    // the run recorded the folder it left (lpLeft), that folder alone, or one made
    // again in its place (holdLeftFolder); else (IFileSystem::makePath) a folder of
    // this user's. 0, or the failure code (isWayBackRefused's codes where it is
    // refused, m_wayBackRefused naming the folder refused).
    int holdWayBack(const QString &szFolder, const CLeftFolder *lpLeft);
    // Holds szFolder (clean) only as the folder stLeft records, proven through the
    // hold, a link not followed; where nothing is there, as a folder made again
    // with its permission bits in the one that held it, only while that is this
    // user's own and proven the one recorded (or, gone too and recorded, made
    // again the same way): 0 with stHeld set, else the code.
    int holdLeftFolder(const QString &szFolder, const CLeftFolder &stLeft, CHeldFolder &stHeld);
    // Makes the level szLevel again by name in stIn with the bits nMode (-1: none
    // known), held in stHeld; one made there meanwhile only as the one recorded
    // (stRecorded): 0, or the code.
    static int makeLeftLevel(const CHeldFolder &stIn, const QString &szLevel, const CEntryId &stRecorded, int nMode,
                             CHeldFolder &stHeld);
    // The undo's code of IFileSystem::holdOwnFolder's refusal of a folder judged
    // against the one an entry left.
    static int leftFolderCode(int nCode);

    const COperatorJobContext &m_context;
    OperParam *m_rec = nullptr;
    // Removes the folders the program made for the undone run's output, where they are empty now.
    void removeMadeOutputFolders();
    // Says in the rows of stKeys, entries the undo took out of an output folder,
    // that the folder stays under its aside name.
    void sayFolderAside(const QStringList &stKeys);

    // The output folder the last rows were undone from, held, and its proof.
    CHeldFolder m_output;
    int m_outputCode = 0;
    // The folder the last rows renamed in place are in, held, and why not.
    CHeldFolder m_inPlace;
    int m_inPlaceCode = 0;
    // Output folders the undone run made -> which entry each was, and the folders
    // the program made from it up.
    QHash<QString, QPair<CEntryId, CMadeFolders>> m_madeOutputs;
    // Output folders the undone run made -> the result keys of the entries undone out of them.
    QHash<QString, QStringList> m_madeOutputRows;
    CNameLimits m_limits;
    // Entries moved back by copying, applied to the stack once the undo ends.
    CMadeEntryRenewals m_renewals;
    // Copies put back under their names, kept for the next undo (a stop): the
    // change time the renames gave them, renewed on the stack once the undo ends.
    CTimesRenewals m_putBack;
    // The folder the last entry moved back went into, held: the rows after it
    // from the same folder go in through the same hold. Else the folder its way
    // back was refused at, for its row.
    CHeldFolder m_wayBack;
    QString m_wayBackRefused;
};
