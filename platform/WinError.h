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
};

// System errors without a Windows counterpart keep their number behind this
// application-defined bit, so they read as an unknown error yet stay traceable.
constexpr int kForeignErrorBit = 0x20000000;

// The Windows code for an errno value (0 for 0).
int fromErrno(int nErrno);

} // namespace WinError
