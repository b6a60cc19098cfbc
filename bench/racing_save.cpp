// Saves racing a rename on a disk without the no-replace rename and hard links:
// a real exFAT through FUSE (a loop image, which takes root and exfat-fuse).
// Each try renames "a" to "b" in one folder while another thread saves in place
// under "b" (open, write a token of its own, close), as an editor does, and then
// looks whether the token is anywhere in the folder: a save is lost when it is
// in no file. Two kinds of save:
//   existing  opens "b" without creating it, as soon as the name is there
//             (whatever the rename shows under it before the file itself);
//   creating  opens "b" creating it, at a random moment within the rename's
//             own time.
// Prints, per kind, the lost saves of the tries and how many of those the
// rename reported as done; for "creating", the window that loses a save, as
// the share of tries lost times the span the saves are spread over.
//   bench_racing_save [TRIES [SECONDS]]   (default 2000 tries, at most 60 s per kind)
#include "CLinuxFileSystem.h"
#include "support/FatMount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum class EmSave { Existing, Creating };

struct CTally
{
    int tries = 0;
    int lost = 0;
    int lostTold = 0; // lost while the rename reported success
};

bool holdsToken(const QString &szFolder, const QByteArray &szToken)
{
    for (const QString &szName : QDir(szFolder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile stFile(szFolder + QLatin1Char('/') + szName);
        if (stFile.open(QIODevice::ReadOnly) && stFile.readAll().contains(szToken))
            return true;
    }
    return false;
}

void emptyFolder(const QString &szFolder)
{
    for (const QString &szName : QDir(szFolder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(szFolder + QLatin1Char('/') + szName);
}

// The median time of a rename from "a" to "b" here, in nanoseconds.
qint64 renameTime(CLinuxFileSystem &stFs, const QString &szFolder)
{
    std::vector<qint64> stTimes;
    for (int i = 0; i < 50; ++i) {
        emptyFolder(szFolder);
        QFile stFile(szFolder + "/a");
        if (!stFile.open(QIODevice::WriteOnly) || stFile.write("moved") != 5)
            return 0;
        stFile.close();
        const auto tStart = Clock::now();
        stFs.moveFile(szFolder + "/a", szFolder + "/b");
        stTimes.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - tStart).count());
    }
    std::sort(stTimes.begin(), stTimes.end());
    return stTimes[stTimes.size() / 2];
}

CTally race(CLinuxFileSystem &stFs, const QString &szFolder, EmSave emSave, int nTries, int nSeconds, qint64 nSpanNs)
{
    CTally stTally;
    const QByteArray szTarget = QFile::encodeName(szFolder + "/b");
    const auto tEnd = Clock::now() + std::chrono::seconds(nSeconds);
    for (int i = 0; i < nTries && Clock::now() < tEnd; ++i) {
        emptyFolder(szFolder);
        QFile stFile(szFolder + "/a");
        if (!stFile.open(QIODevice::WriteOnly) || stFile.write("moved") != 5)
            break;
        stFile.close();
        const QByteArray szToken = "save-" + QByteArray::number(i);
        const qint64 nDelayNs = qint64(QRandomGenerator::global()->bounded(double(nSpanNs)));
        std::atomic<bool> blGo{false};
        std::atomic<bool> blDone{false};
        std::thread stSaver([&] {
            while (!blGo) {
            }
            const auto tAt = Clock::now() + std::chrono::nanoseconds(nDelayNs);
            int fd = -1;
            if (emSave == EmSave::Existing) {
                // As soon as the name is there; once the rename is done, at last.
                for (bool blLast = false; fd < 0 && !blLast;) {
                    blLast = blDone;
                    fd = ::open(szTarget.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
                }
            } else {
                while (Clock::now() < tAt) {
                }
                fd = ::open(szTarget.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            }
            if (fd >= 0) {
                if (::write(fd, szToken.constData(), size_t(szToken.size())) != szToken.size())
                    std::fprintf(stderr, "short write\n");
                ::close(fd);
            }
        });
        blGo = true;
        const int nCode = stFs.moveFile(szFolder + "/a", szFolder + "/b");
        blDone = true;
        stSaver.join();
        ++stTally.tries;
        if (!holdsToken(szFolder, szToken)) {
            ++stTally.lost;
            if (nCode == 0)
                ++stTally.lostTold;
        }
    }
    emptyFolder(szFolder);
    return stTally;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int nTries = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    const int nSeconds = argc > 2 ? QByteArray(argv[2]).toInt() : 60;
    if (nTries <= 0 || nSeconds <= 0)
        return 2;
    CFatMount stStick(CFatMount::EmKind::ExFat);
    if (!stStick.isMounted()) {
        std::printf("racing_save: skipped, no exFAT loop mount (it takes root and exfat-fuse)\n");
        return 0;
    }
    const QString szFolder = stStick.path() + QStringLiteral("/race");
    if (!QDir().mkpath(szFolder))
        return 1;
    CLinuxFileSystem stFs;
    const qint64 nRenameNs = renameTime(stFs, szFolder);
    // The saves that create the name are spread over a little more than the rename.
    const qint64 nSpanNs = std::max<qint64>(nRenameNs * 3 / 2, 1000);
    std::printf("racing_save: rename on exFAT through FUSE, median %.1f us\n", double(nRenameNs) / 1000.0);
    for (const EmSave emSave : {EmSave::Existing, EmSave::Creating}) {
        const CTally stTally = race(stFs, szFolder, emSave, nTries, nSeconds, nSpanNs);
        const char *lpKind = emSave == EmSave::Existing ? "existing" : "creating";
        std::printf("racing_save %s: lost %d of %d saves (%d with the rename reported done)\n", lpKind, stTally.lost,
                    stTally.tries, stTally.lostTold);
        if (emSave == EmSave::Creating && stTally.tries > 0)
            std::printf("racing_save creating: window that loses a save ~%.1f us (saves spread over %.1f us)\n",
                        double(stTally.lost) / stTally.tries * double(nSpanNs) / 1000.0, double(nSpanNs) / 1000.0);
    }
    return 0;
}
