#pragma once

#include <QByteArray>

// Windows system error codes the workers turn into row texts. Every platform call
// reports in these terms, whatever the operating system underneath. A code made
// from a system error keeps that error: each error the system gives has a code
// of its own (its Windows counterpart, or its own number behind kForeignErrorBit),
// so systemErrorOf() tells it again for the row text and the logs.
namespace WinError {

enum : int {
    Success = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,       // the system's "permission denied"
    WriteProtect = 19,      // a read-only disk or mount
    SharingViolation = 32,  // in use by another process
    NotSupported = 50,      // e.g. a creation time the file system cannot take
    FileExists = 80,        // a new file (copy, exclusive creation) is already there
    CannotMake = 82,        // a folder cannot be made
    InvalidName = 123,      // a name that is no single entry's ("", ".", "..", or holding a separator)
    DirNotEmpty = 145,      // a folder to remove, or to rename over, still holds entries
    AlreadyExists = 183,    // a rename or folder target is already there
    NotSameDevice = 17,     // a folder cannot be moved to another file system
    Cancelled = 1223,
    PathTooLong = -1,       // the program's own: "File path is too long"
    EntryReplaced = -5,     // the program's own: another entry is now where the run left one
    EntryChanged = -7,      // the program's own: the entry the run left was changed since
    TargetReplaced = -8,    // the program's own: another entry took the place of the copy being made; both stay
    SourceChanged = -9,     // the program's own: the entry was written or replaced while it was moved or copied
    LinkRewritten = -11,    // the program's own: a link was rewritten on every read while it was copied
    NotRegularFile = -12,   // the program's own: a folder, link, device, pipe or socket where a file is read or written
    Unexplained = -13,      // the program's own: a step failed and the system gave no reason
    UnprovenDisk = -14,     // the program's own: the disk cannot be told the run's (another device number, no UUID)
    UnprovenEntry = -15,    // the program's own: numbers that do not last, and a file no longer as the run left it
    SourceKeptAside = -16,  // the program's own: a moved source, changed meanwhile, stays under its aside name
                            // ("name~velmo-moved-…"), its own name taken meanwhile; the copy stays too
    EntryKeptAside = -17,   // the program's own: an entry the undo set aside and left untouched stays under its
                            // aside name ("name~velmo-undo-…"), its own name taken meanwhile
    SourceLeftAside = -18,  // the program's own: as SourceKeptAside, its own name free but the way back failed
    EntryLeftAside = -19,   // the program's own: as EntryKeptAside, its own name free but the way back failed
    FolderMoved = -20,      // the program's own: the folder a run checked is no longer at its path (moved away, a
                            // link or another folder in its place); nothing was put there
    FolderKeptAside = -24,  // the program's own: a folder the program made, set aside to be removed and filled
                            // meanwhile, stays under its aside name ("name~velmo-made-…"), its own name taken meanwhile
    // -2, -3, -4, -6, -21 and -31 to -33 are the engine's own codes (engine/FolderTree.h), -22 and -23 a
    // started program's (ChildProcess.h), -10
    // kNameTooLong (engine/NameLimits.h).
};

// System errors without a Windows counterpart keep their number behind this
// application-defined bit: no Windows code takes them for one of its own.
constexpr int kForeignErrorBit = 0x20000000;

// The Windows code for an errno value (0 for 0).
int fromErrno(int nErrno);
// The code of a failed step by the errno it left: Unexplained where it left none.
int fromFailure(int nErrno);

// Whether a target is taken: the code of an exclusive creation (80) or of a
// rename or folder (183). nTakenCode as the caller reports a taken target, any
// other code as it is.
bool isTargetTaken(int nCode);
int takenAs(int nCode, int nTakenCode);

// Whether a call failed because the kernel or the file system does not offer it
// at all (for a change of mode, a hard link or an extended attribute, FAT and its
// FUSE mounts answer "not permitted"), rather than refused it for this entry.
// (A rename that replaces nothing is told missing by EntryAside::isNoReplaceMissing.)
bool isNotOffered(int nErrno);

// What went wrong, for a code that fromErrno gave without a Windows counterpart,
// so that each still gets a text of its own.
enum class EmSystemFailure {
    None,         // not such a code
    DiskFull,     // no space left, or the quota is used up
    DeviceError,  // input/output error of the device
    NotSupported, // the file system does not offer the operation
    LinkLimit,    // too many links, or a loop of them
    TooLarge,     // the file is too large for the target
    NoResources,  // out of memory or file handles
    Network,      // a network file system lost its server
    NotPermitted, // the system does not permit the operation (not a matter of access rights)
    Running,      // the file is a program being run
    Other,        // anything else: the text gives the number
};
EmSystemFailure systemFailureOf(int nCode);
// The system's own errno behind a code made from one, 0 for the program's own codes.
int systemErrorOf(int nCode);
// The system's own name of that error ("EROFS"), empty for the program's own codes.
QByteArray systemErrorName(int nCode);
// A code for the logs: the system's error by its name and words, or the
// program's own code by its number.
QByteArray describe(int nCode);

} // namespace WinError
