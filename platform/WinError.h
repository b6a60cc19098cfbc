#pragma once

// Windows system error codes the workers turn into row texts. Every platform call
// reports in these terms, whatever the operating system underneath.
namespace WinError {

enum : int {
    Success = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    SharingViolation = 32,  // in use by another process
    NotSupported = 50,      // e.g. a creation time the file system cannot take
    FileExists = 80,        // a new file (copy, exclusive creation) is already there
    CannotMake = 82,        // a folder cannot be made
    AlreadyExists = 183,    // a rename or folder target is already there
    NotSameDevice = 17,     // a folder cannot be moved to another file system
    Cancelled = 1223,
    PathTooLong = -1,       // the program's own: "File path is too long"
    EntryReplaced = -5,     // the program's own: another entry is now where the run left one
    EntryChanged = -7,      // the program's own: the entry the run left was changed since
    TargetReplaced = -8,    // the program's own: another entry took the place of the copy being made; both stay
    SourceKeptAside = -9,   // the program's own: a moved source, changed meanwhile, stays under its aside name
                            // ("name~velmo-moved-…"), its own name taken meanwhile; the copy stays too
    // (-10 is kNameTooLong, NameLimits.h)
    EntryKeptAside = -11,   // the program's own: an entry the undo set aside and left untouched stays under its
                            // aside name ("name~velmo-undo-…"), its own name taken meanwhile
};

// System errors without a Windows counterpart keep their number behind this
// application-defined bit, so they read as an unknown error yet stay traceable.
constexpr int kForeignErrorBit = 0x20000000;

// The Windows code for an errno value (0 for 0).
int fromErrno(int nErrno);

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
    Other,        // anything else: the text gives the number
};
EmSystemFailure systemFailureOf(int nCode);
// The system's own number behind such a code.
int systemErrorOf(int nCode);

} // namespace WinError
