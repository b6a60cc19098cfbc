/*
 * Turns result codes, name refusals and save modes into the texts shown to the user, nearly all of
 * them looked up for translation. operatorErrorText is the general way in: it takes a code and a
 * text set naming the kind of job, since some codes read differently from job to job, then falls
 * back on the system failure texts and last on the unknown-error text. Refusals that must name a
 * folder have functions of their own that take its path. An empty string from the other mapping
 * functions means that they have no text for the value. No state is kept.
 */
#include "OperatorTexts.h"

#include "FolderTree.h"
#include "NameLimits.h"
#include "RuleCodes.h"
#include "WinError.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// The texts are the operator's, translated in its context.
struct OperatorTr
{
    // The context name and the English literal together are the key of a translation: changing
    // either one here without the translation files makes the text appear in English.
    Q_DECLARE_TR_FUNCTIONS(FileInfoOperator)
};

} // namespace

QString incorrectFileNameText() { return OperatorTr::tr("Incorrect file name"); }
QString emptyBaseNameText() { return OperatorTr::tr("The new name cannot be an extension alone"); }
QString pathTooLongText() { return OperatorTr::tr("File path is too long"); }
QString nameTooLongText() { return OperatorTr::tr("Name is too long"); }
QString hiddenNameText() { return OperatorTr::tr("A new name beginning with a dot would hide the entry"); }
QString createdUnsuccessfullyText() { return OperatorTr::tr("Created unsuccessfully"); }
// Empty for InPlace, as there is no output folder to tell of.
QString outputFolderText(EmSaveAsType emMode, const QString &szFolder)
{
    const QString szShown = QDir::toNativeSeparators(szFolder);
    switch (emMode) {
    case EmSaveAsType::Move:
        return OperatorTr::tr("Moved into %1").arg(szShown);
    case EmSaveAsType::Copy:
        return OperatorTr::tr("Saved as copies into %1").arg(szShown);
    case EmSaveAsType::InPlace:
        break;
    }
    return QString();
}
QString foreignFolderText(const QString &szFolder)
{
    // The path is filled in by a single arg call, so a folder whose own name holds something like
    // %1 is shown as it is and not filled in again.
    return OperatorTr::tr("The folder %1 is another user's or a link; nothing was put into it")
        .arg(QDir::toNativeSeparators(szFolder));
}

// Texts for the refusals to put an entry back into a folder. They need the folder's path, which
// operatorErrorText does not take; it has no case for these four codes, so they must be tried here
// first. Any other code gives an empty string, which tells the caller to look elsewhere.
QString wayBackRefusedText(int nCode, const QString &szFolder)
{
    const QString szShown = QDir::toNativeSeparators(szFolder);
    switch (nCode) {
    case kForeignFolder:
        return foreignFolderText(szFolder);
    case kNotLeftFolder:
        return OperatorTr::tr("The folder %1 is not the one the entry left; nothing was put into it, the undo can be "
                              "tried again")
            .arg(szShown);
    case kUnprovenFolder:
        return OperatorTr::tr("This disk cannot prove that the folder %1 is the one the entry left; nothing was put "
                              "into it, the undo can be tried again")
            .arg(szShown);
    case kLeftFolderGone:
        return OperatorTr::tr("The folder %1 the entry left is gone, and the folder that held it is not there as it "
                              "was to make it again in; nothing was put anywhere, the undo can be tried again")
            .arg(szShown);
    default:
        break;
    }
    return QString();
}
QString folderMovedText()
{
    return OperatorTr::tr("The folder was moved or replaced after it was checked; nothing was put into it");
}
// Unlike folderMovedText, for work that was completed: the entry exists, only not at the path
// shown.
QString folderMovedSinceText()
{
    return OperatorTr::tr("Done, but its folder was moved or replaced after it was checked; it is no longer at this "
                          "path");
}
QString copyFolderMovedSinceText(const QString &szFolder)
{
    return OperatorTr::tr("Copied, but the output folder was moved or replaced after it was checked; the copy is no "
                          "longer in %1")
        .arg(QDir::toNativeSeparators(szFolder));
}
QString copyFolderMovedText()
{
    return OperatorTr::tr("The folder holding the copy was moved or replaced after it was checked; nothing more of "
                          "the copy was removed");
}
QString unknownErrorText() { return OperatorTr::tr("Unknow error"); }
QString targetInsideSourceText() { return OperatorTr::tr("Target folder lies inside the source folder"); }
QString nameClashInsideText() { return OperatorTr::tr("Names inside the folder clash in the target (case or encoding)"); }
QString undecodableNameText() { return OperatorTr::tr("File name is not UTF-8 encoded; left untouched"); }
QString replacedSinceText() { return OperatorTr::tr("Another entry is now at this path; left untouched"); }
QString changedSinceText() { return OperatorTr::tr("Changed since the run; left untouched"); }
QString numberedNameTakenText()
{
    return OperatorTr::tr("Another program took each free numbered name just before it could be given; left as it "
                          "was");
}
QString unprovenDiskText()
{
    return OperatorTr::tr("The disk's device number changed and its identity cannot be read, so nothing proves it is "
                          "the disk of the run; left untouched, the undo can be tried again");
}
QString unprovenEntryText()
{
    return OperatorTr::tr("This disk does not keep entry numbers and the file's size or last write time is no longer "
                          "what the run left, so nothing proves it is that file; left untouched, the undo can be "
                          "tried again");
}
QString folderNotMovableText() { return OperatorTr::tr("The file system does not let this folder be renamed or moved here"); }
QString unmatchedKeptText() { return OperatorTr::tr("Not matched; name kept"); }
QString nameUnchangedText() { return OperatorTr::tr("Name unchanged; left as it was"); }
QString foreignKeptText() { return OperatorTr::tr("Folder holds entries the copy did not make; they were kept"); }

// The text of a system failure without a Windows code; empty for other codes.
static QString systemFailureText(int nCode)
{
    // There is no default, so a compiler that checks enum switches can point out a new kind
    // without a text.
    switch (WinError::systemFailureOf(nCode)) {
    // Leads to the empty string, on which operatorErrorText falls back to the unknown-error text.
    case WinError::EmSystemFailure::None:
        break;
    case WinError::EmSystemFailure::DiskFull:
        return OperatorTr::tr("Not enough space on the disk");
    case WinError::EmSystemFailure::DeviceError:
        return OperatorTr::tr("The device failed to read or write");
    case WinError::EmSystemFailure::NotSupported:
        return OperatorTr::tr("The file system does not support this operation");
    case WinError::EmSystemFailure::LinkLimit:
        return OperatorTr::tr("Too many links");
    case WinError::EmSystemFailure::TooLarge:
        return OperatorTr::tr("File is too large for the target");
    case WinError::EmSystemFailure::NoResources:
        return OperatorTr::tr("Not enough system resources");
    case WinError::EmSystemFailure::Network:
        return OperatorTr::tr("The network file system cannot be reached");
    case WinError::EmSystemFailure::NotPermitted:
        return OperatorTr::tr("Operation not permitted");
    case WinError::EmSystemFailure::Running:
        return OperatorTr::tr("File is a program being run");
    // The number goes in first and fills %1, then the name fills %2: with number 5 and name EIO
    // the text ends in "5 (EIO)".
    case WinError::EmSystemFailure::Other:
        // The system's own name beside its number: the number alone differs between systems.
        return OperatorTr::tr("System error %1 (%2)")
            .arg(WinError::systemErrorOf(nCode))
            .arg(QString::fromLatin1(WinError::systemErrorName(nCode)));
    }
    return QString();
}

// The refusals share their texts with operatorErrorText where both know the case, such as a name
// or path that is too long. A value without a case gives an empty string, not the unknown-error
// text.
QString nameRefusalText(EmNameRefusal emRefusal)
{
    switch (emRefusal) {
    case EmNameRefusal::Invalid:
        return incorrectFileNameText();
    case EmNameRefusal::EmptyBase:
        return emptyBaseNameText();
    case EmNameRefusal::Hidden:
        return hiddenNameText();
    case EmNameRefusal::NameTooLong:
        return nameTooLongText();
    case EmNameRefusal::PathTooLong:
        return pathTooLongText();
    default:
        return QString();
    }
}

// The text of a failed step. A case that returns is final; a case that breaks has no text for this
// set and goes on to the system failure texts below. So AlreadyExists gives the numbered-name text
// under TextSetClashRetry and "File already exist" under any other set, while FileExists under
// TextSetUndo matches neither condition and reaches the fallback. A new set must be checked
// against each condition on emSet.
QString operatorErrorText(int nCode, EmOperatorTextSet emSet)
{
    switch (nCode) {
    case WinError::SharingViolation:
        return OperatorTr::tr("File is occupied");
    case WinError::FileNotFound:
    case WinError::PathNotFound:
        return OperatorTr::tr("File doesn't exist");
    case WinError::AccessDenied:
        return OperatorTr::tr("Access is denied");
    case WinError::WriteProtect:
        return OperatorTr::tr("The media is write protected");
    case WinError::DirNotEmpty:
        return OperatorTr::tr("The folder is not empty");
    case WinError::SourceChanged:
        // Written into or replaced by someone else meanwhile.
        return OperatorTr::tr("The file changed while it was being moved or copied; it was left as it was");
    case WinError::LinkRewritten:
        return OperatorTr::tr("The link was rewritten while it was being copied");
    case WinError::NotRegularFile:
        return OperatorTr::tr("Not a regular file; left untouched");
    // Narrower than AlreadyExists below: only the rename and clash-retry sets have a text for it
    // here.
    case WinError::FileExists:
        if (emSet == TextSetRename)
            return OperatorTr::tr("File already exist");
        if (emSet == TextSetClashRetry)
            return numberedNameTakenText();
        break;
    case WinError::AlreadyExists:
        // A numbered name is tried only once found free: taken, it was taken meanwhile.
        if (emSet == TextSetClashRetry)
            return numberedNameTakenText();
        return OperatorTr::tr("File already exist");
    // This literal does not pass through tr, so it reads the same in every interface language.
    case WinError::Cancelled:
        if (emSet != TextSetTime)
            return QStringLiteral("用户取消");
        break;
    // A failure to create the target has a meaning only for the two sets that make one under a new
    // name; for the others the fallback decides.
    case WinError::CannotMake:
        if (emSet == TextSetRename || emSet == TextSetClashRetry)
            return createdUnsuccessfullyText();
        break;
    // Only the time set reads this as the creation time. For other jobs it goes on to
    // systemFailureText, which has a general text for unsupported operations.
    case WinError::NotSupported:
        // Some systems keep a creation time of their own; say so rather than "unknown".
        if (emSet == TextSetTime)
            return OperatorTr::tr("Creation time cannot be changed");
        break;
    case WinError::NotSameDevice:
        // A folder moves only as a whole, within one file system (or one layer of an overlay).
        if (emSet != TextSetTime)
            return folderNotMovableText();
        break;
    // The undo set has its own untranslated text here, so comparing the result with
    // pathTooLongText does not recognise this code after an undo.
    case WinError::PathTooLong:
        if (emSet == TextSetUndo)
            return QStringLiteral("删除失败");
        return pathTooLongText();
    case kTargetInsideSource:
        if (emSet == TextSetRename || emSet == TextSetClashRetry)
            return targetInsideSourceText();
        break;
    case kNameClashInside:
        return nameClashInsideText();
    // One name is over its limit, as opposed to the whole path in PathTooLong.
    case kNameTooLong:
        return nameTooLongText();
    case kUndecodableName:
        return undecodableNameText();
    // Replaced means that a different entry now stands at the path; kChangedSince below is for a
    // change to what the run left there.
    case kReplacedSince:
        return replacedSinceText();
    case kChangedSince:
        return changedSinceText();
    // The two unproven codes say that identity could not be established, not that a difference was
    // found, so their texts offer another undo.
    case kUnprovenDisk:
        return unprovenDiskText();
    case kUnprovenEntry:
        return unprovenEntryText();
    case kForeignKept:
        return foreignKeptText();
    case WinError::FolderMoved:
        return folderMovedText();
    case WinError::TargetReplaced:
        // The source, and whatever took the target's place, are left as they are.
        return OperatorTr::tr("The target was replaced by another file while being written; both were kept");
    // The entry could not get its name back because another file holds it; EntryLeftAside below is
    // for a return that failed without such a file. Both texts spell out the marker in the name
    // kept on disk, so it must stay equal to the one used when the entry is set aside, or the user
    // cannot find the file.
    case WinError::EntryKeptAside:
        return OperatorTr::tr("Left untouched, but another file took its name meanwhile; it is kept in the same "
                              "folder, named as before with ~velmo-undo- and a random ending");
    case WinError::FolderKeptAside:
        // The entry is back where it was; what the user may look for is the folder.
        return OperatorTr::tr("Undone, but the output folder was filled by another while it was being removed and "
                              "another took its name; it is kept beside it, named as before with ~velmo-made- and a "
                              "random ending");
    // The same pair for a moved source: here the name was taken, in SourceLeftAside putting it
    // back failed. Their marker differs from the undo one, so the texts cannot be shared.
    case WinError::SourceKeptAside:
        // Where the user finds their file: beside the name another file now has.
        return OperatorTr::tr("The source changed while it was moved and another file took its name; it is kept in "
                              "the same folder, named as before with ~velmo-moved- and a random ending");
    case WinError::EntryLeftAside:
        return OperatorTr::tr("Left untouched, but it could not be put back under its name; it is kept in the same "
                              "folder, named as before with ~velmo-undo- and a random ending");
    case WinError::SourceLeftAside:
        return OperatorTr::tr("The source changed while it was moved and could not be put back under its name; it "
                              "is kept in the same folder, named as before with ~velmo-moved- and a random ending");
    default:
        break;
    }
    // Asked last, so the specific texts above win over the general one for the same code. An empty
    // answer becomes the unknown-error text, so a failure is not shown without a reason.
    const QString szSystem = systemFailureText(nCode);
    return szSystem.isEmpty() ? unknownErrorText() : szSystem;
}
