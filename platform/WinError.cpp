#include "WinError.h"

#include <cerrno>

namespace WinError {

int fromErrno(int nErrno)
{
    switch (nErrno) {
    case 0:
        return Success;
    case ENOENT:
        return FileNotFound;
    case ENOTDIR:
        return PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return AccessDenied;
    case EBUSY:
    case ETXTBSY:
        return SharingViolation;
    case EEXIST:
    case ENOTEMPTY:
        return AlreadyExists;
    case ECANCELED:
        return Cancelled;
    case ENAMETOOLONG:
        return PathTooLong;
    default:
        return kForeignErrorBit | nErrno;
    }
}

} // namespace WinError
