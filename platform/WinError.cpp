/*
 * Translates between errno values and the program's codes without losing which error it was.
 * Errors in the counterpart table become Windows codes; others carry their number behind a marker
 * bit. The reverse lookup undoes both, and the naming, log text and failure classes build on it.
 */
#include "WinError.h"

#include <cerrno>
#include <cstring>

namespace WinError {

namespace {

// The errors with a Windows counterpart, both ways: one error each, so that the
// code still tells which error the system gave.
struct CCounterpart
{
    int nErrno;
    int nCode;
};
// Searched in both directions, so neither column may hold a value twice.
constexpr CCounterpart kCounterparts[] = {
    {ENOENT, FileNotFound},
    {ENOTDIR, PathNotFound},
    {EACCES, AccessDenied},
    {EROFS, WriteProtect},
    {EBUSY, SharingViolation},
    {EEXIST, AlreadyExists},
    {ENOTEMPTY, DirNotEmpty},
    {ECANCELED, Cancelled},
    {ENAMETOOLONG, PathTooLong},
    {EXDEV, NotSameDevice},
};

} // namespace

int fromErrno(int nErrno)
{
    if (nErrno == 0)
        return Success;
    for (const CCounterpart &stPair : kCounterparts) {
        if (stPair.nErrno == nErrno)
            return stPair.nCode;
    }
    // ENOSPC (28 on Linux) becomes 0x2000001C.
    return kForeignErrorBit | nErrno;
}

int fromFailure(int nErrno)
{
    // A plain translation would turn a failure that left errno at 0 into Success.
    return nErrno != 0 ? fromErrno(nErrno) : int(Unexplained);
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
    // The sign test matters: the program's own negative codes have the marker bit set as well, -1
    // having every bit set.
    if ((nCode & kForeignErrorBit) && nCode > 0)
        return nCode & ~kForeignErrorBit;
    for (const CCounterpart &stPair : kCounterparts) {
        if (stPair.nCode == nCode)
            return stPair.nErrno;
    }
    // FileExists (80) also ends here, since EEXIST is paired with AlreadyExists (183) alone.
    return 0;
}

QByteArray systemErrorName(int nCode)
{
    const int nErrno = systemErrorOf(nCode);
    const char *lpName = nErrno != 0 ? ::strerrorname_np(nErrno) : nullptr;
    if (lpName)
        return QByteArray(lpName);
    // A number the C library has no name for still shows, as "errno 999" for instance.
    return nErrno != 0 ? "errno " + QByteArray::number(nErrno) : QByteArray();
}

QByteArray describe(int nCode)
{
    const QByteArray szName = systemErrorName(nCode);
    // Codes with no errno behind them, Success included, show as their number: "code -5".
    if (szName.isEmpty())
        return "code " + QByteArray::number(nCode);
    return szName + " (" + QByteArray(::strerrordesc_np(systemErrorOf(nCode))) + ')';
}

EmSystemFailure systemFailureOf(int nCode)
{
    // Codes with a Windows counterpart stop here, so EACCES, which becomes 5, is None and not
    // Other.
    if (!(nCode & kForeignErrorBit) || nCode <= 0)
        return EmSystemFailure::None;
    switch (systemErrorOf(nCode)) {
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
    case EPERM:
        return EmSystemFailure::NotPermitted;
    case ETXTBSY:
        return EmSystemFailure::Running;
    default:
        return EmSystemFailure::Other;
    }
}

} // namespace WinError
