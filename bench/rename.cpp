// Renames N files in place through the platform move and through a bare rename(2)
// loop, in the same folder and the same run, and compares the rates.
//   bench_rename [N]   (default 100000)
#include "FileSystem.h"
#include "IFileSystem.h"
#include "support/CountArgument.h"
#include "support/RawRename.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QVector>

#include <cstdio>

namespace {

// Seconds for one pass of the platform move from round chFrom to round chTo.
double platformPass(const QString &szDir, int nCount, char chFrom, char chTo)
{
    QVector<QString> stFrom(nCount), stTo(nCount);
    for (int i = 0; i < nCount; ++i) {
        stFrom[i] = benchEntryPath(szDir, chFrom, i);
        stTo[i] = benchEntryPath(szDir, chTo, i);
    }
    IFileSystem &fs = fileSystem();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < nCount; ++i) {
        if (fs.moveFile(stFrom[i], stTo[i]) != 0) {
            std::fprintf(stderr, "platform move failed at %d\n", i);
            return -1;
        }
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int nCount = countArgument(argc, argv);
    if (nCount == 0)
        return 2;
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 1;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < nCount; ++i) {
        if (fileSystem().createNewFile(benchEntryPath(tmp.path(), 'a', i)) != 0)
            return 1;
    }
    std::printf("files=%d created_in_s=%.3f folder=%s\n", nCount, double(timer.nsecsElapsed()) / 1e9,
                qPrintable(tmp.path()));

    // Alternate the two loops so neither profits from a warmer cache; keep each one's best.
    double dPlatform = 1e30, dRaw = 1e30;
    const char stRounds[] = "abcde";
    for (int nRound = 0; nRound < 4; ++nRound) {
        const char chFrom = stRounds[nRound], chTo = stRounds[nRound + 1];
        const double d = nRound % 2 == 0 ? rawRenamePass(tmp.path(), nCount, chFrom, chTo)
                                         : platformPass(tmp.path(), nCount, chFrom, chTo);
        if (d < 0)
            return 1;
        double &dBest = nRound % 2 == 0 ? dRaw : dPlatform;
        dBest = std::min(dBest, d);
        std::printf("pass %d %-8s %.3f s  %.0f renames/s\n", nRound + 1, nRound % 2 == 0 ? "raw" : "platform", d,
                    nCount / d);
    }
    const double dPlatformRate = nCount / dPlatform, dRawRate = nCount / dRaw;
    std::printf("platform_rate=%.0f raw_rate=%.0f\n", dPlatformRate, dRawRate);
    std::printf("rename_vs_raw=%.3f\n", dPlatformRate / dRawRate);
    return 0;
}
