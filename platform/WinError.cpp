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
    case EXDEV:
        return NotSameDevice;
    default:
        return kForeignErrorBit | nErrno;
    }
}

bool isTargetTaken(int nCode)
{
    return nCode == FileExists || nCode == AlreadyExists;
}

int takenAs(int nCode, int nTakenCode)
{
    return isTargetTaken(nCode) ? nTakenCode : nCode;
}

bool isNotOffered(int nErrno)
{
    // ENOTSUP is EOPNOTSUPP here.
    return nErrno == ENOSYS || nErrno == EOPNOTSUPP || nErrno == EPERM;
}

int systemErrorOf(int nCode)
{
    return (nCode & kForeignErrorBit) && nCode > 0 ? nCode & ~kForeignErrorBit : 0;
}

EmSystemFailure systemFailureOf(int nCode)
{
    const int nErrno = systemErrorOf(nCode);
    switch (nErrno) {
    case 0:
        return EmSystemFailure::None;
    case ENOSPC:
    case EDQUOT:
        return EmSystemFailure::DiskFull;
    case EIO:
    case ENXIO:
    case ENODEV:
        return EmSystemFailure::DeviceError;
    case EINVAL:
    case ENOSYS:
    case EOPNOTSUPP:
    case ENOTTY:
        return EmSystemFailure::NotSupported;
    case EMLINK:
    case ELOOP:
        return EmSystemFailure::LinkLimit;
    case EFBIG:
    case EOVERFLOW:
        return EmSystemFailure::TooLarge;
    case ENOMEM:
    case EMFILE:
    case ENFILE:
    case EAGAIN:
        return EmSystemFailure::NoResources;
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ECONNRESET:
    case ECONNABORTED:
    case ENETDOWN:
    case ENETUNREACH:
    case ENOLINK:
    case EREMOTEIO:
        return EmSystemFailure::Network;
    default:
        return EmSystemFailure::Other;
    }
}

} // namespace WinError
