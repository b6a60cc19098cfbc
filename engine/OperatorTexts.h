#pragma once

#include <QString>

enum class EmNameRefusal;
enum class EmSaveAsType;

// Which outcome table a run reads a failure code in. The tables differ on
// purpose: only a first attempt may report a clash, only an undo a failed
// folder deletion, only a time change a creation time the system keeps.
enum EmOperatorTextSet {
    TextSetRename = 0,    // first attempt of a rename, move or copy
    TextSetClashRetry = 1, // attempt under a renumbered name
    TextSetUndo = 2,      // moving back or deleting a copy
    TextSetTime = 3,      // writing or restoring file times
};

// Row text of a failure code (a Windows error code, or -1 for the program's
// own failures), translated in the context "FileInfoOperator". A system failure
// without a Windows code has a text of its own in every table.
QString operatorErrorText(int nCode, EmOperatorTextSet emSet);

// Texts of the program's own failures, translated like the others.
QString incorrectFileNameText();
// A new name with nothing before its extension.
QString emptyBaseNameText();
QString pathTooLongText();
// A new name longer than the target's file system takes.
QString nameTooLongText();
// A new name beginning with a dot, which would hide the entry.
QString hiddenNameText();
// The text of a refused new name, empty for none.
QString nameRefusalText(EmNameRefusal emRefusal);
QString createdUnsuccessfullyText();
// Where a move (EmSaveAsType::Move) or copy put its entries: szFolder, which may
// be a numbered other of the product sub-folder. Empty for a rename in place.
QString outputFolderText(EmSaveAsType emMode, const QString &szFolder);
// An output folder that would lead through szFolder, someone else's or a link.
QString foreignFolderText(const QString &szFolder);
// The text of a moved entry's way back refused at szFolder (isWayBackRefused's
// codes but FolderMoved), empty for any other code.
QString wayBackRefusedText(int nCode, const QString &szFolder);
// A folder a run checked (its output folder, or where an undo puts an entry
// back) that is no longer at its path: moved away, or a link or another folder
// in its place.
QString folderMovedText();
// A row done in a folder (renamed in it, or moved into it) that was moved
// away or replaced after its check: the entry went with the folder.
QString folderMovedSinceText();
// The same of a copy's row, which names the entry copied: the copy went with
// the output folder szFolder.
QString copyFolderMovedSinceText(const QString &szFolder);
// The same met by the undo of a copy (a folder the copy is in, or one of its
// own): what was still there of the copy is left.
QString copyFolderMovedText();
QString unknownErrorText();
QString targetInsideSourceText();
QString nameClashInsideText();
QString undecodableNameText();
QString replacedSinceText();
QString changedSinceText();
// Automatic numbering that found each numbered name it tried taken meanwhile,
// between the look that found it free and the rename.
QString numberedNameTakenText();
// An undo that nothing proves right: the entry is left, and its undo waits for the next.
QString unprovenDiskText();
QString unprovenEntryText();
QString foreignKeptText();
QString folderNotMovableText();
// A row the run left as it was: its name found no row of the matching rule file,
// or the rules gave it its own name.
QString unmatchedKeptText();
QString nameUnchangedText();
