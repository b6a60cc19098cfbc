/*
 * Climbs from the given folder one slash at a time until pathconf gives a limit; the path limit is
 * a constant.
 */
#include "PathLimits.h"

#include "LinuxPaths.h"

#include <cerrno>
#include <climits>
#include <unistd.h>

int maxNameBytes(const QString &szFolder)
{
    QString szAsked = szFolder;
    while (!szAsked.isEmpty()) {
        const long nMax = ::pathconf(LinuxPaths::encode(szAsked).constData(), _PC_NAME_MAX);
        if (nMax > 0)
            return nMax < INT_MAX ? int(nMax) : INT_MAX;
        // A folder yet to be made goes onto the file system of its parent.
        if (nMax == 0 || (errno != ENOENT && errno != ENOTDIR))
            break;
        const int nSlash = szAsked.lastIndexOf(QLatin1Char('/'));
        if (nSlash < 0)
            break;
        // "/new/dir" becomes "/new", then "/"; "/" itself becomes empty, which ends the loop.
        szAsked = nSlash == 0 ? (szAsked.size() > 1 ? QStringLiteral("/") : QString()) : szAsked.left(nSlash);
    }
    // An empty path, or a relative one with no slash left, ends here too.
    return NAME_MAX;
}

int maxPathBytes()
{
    return PATH_MAX - 1;
}
