// Typing a new custom name with N rows in the real window's rename table: the
// time from the changed rule text until the new-name column holds every new
// name and the rows have settled (the next run forecast, and what that left
// for the event loop done: WindowRows.h's turnUntilIdle), against computeNewName alone over the same entries and rules in the
// same run. The entries are empty files of one temporary folder, which the
// preview lists to foresee the renames in place.
//   bench_window_preview [N]   (default 100000)
// Last line: window_preview_vs_engine=R window_preview_ms=M
#include "CFramelessWindow.h"
#include "FileTableLayout.h"
#include "NewName.h"
#include "OperParamStore.h"
#include "support/CountArgument.h"
#include "support/WindowProcess.h"
#include "support/WindowRows.h"
#include "support/WorkerTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVector>

#include <algorithm>
#include <cstdio>

using namespace FileTableLayout;

namespace {

QString entryPath(const QString &szFolder, int i)
{
    return szFolder + QString::asprintf("/IMG_%06d.jpg", i);
}

// Makes nCount empty files in szFolder; false when one cannot be made.
bool makeEntries(const QString &szFolder, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        QFile stFile(entryPath(szFolder, i));
        if (!stFile.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

double engineSeconds(const QString &szName, qint64 &nChecksum)
{
    WorkerTestSupport::numberedCustomName(renameFileParam(), szName);
    OperParam &rec = renameFileParam();
    QElapsedTimer stTimer;
    stTimer.start();
    for (const FileInfo &stInfo : qAsConst(rec.files)) {
        NewNameHints stHints;
        stHints.fixedNameNumber = stInfo.nameNumber;
        stHints.fixedSuffixNumber = stInfo.suffixNumber;
        nChecksum += computeNewName(&rec, stInfo, stHints).name.size();
    }
    return double(stTimer.nsecsElapsed()) / 1e9;
}

double windowSeconds(QApplication &stApp, CFramelessWindow &stWindow, const QString &szName, int nCount)
{
    QElapsedTimer stTimer;
    stTimer.start();
    WorkerTestSupport::numberedCustomName(renameFileParam(), szName);
    stWindow.updatePreview(false);
    // Until the last row shows it and the rows have settled (the preview takes
    // several turns of the event loop), and the loop is idle.
    const QAbstractItemModel *lpRows = stWindow.proxyModel(BusinessRenameFile);
    while (!lpRows->index(nCount - 1, Rename::NewName).data().toString().startsWith(szName)
           || !windowSettled(stWindow)) {
        if (stTimer.elapsed() > 60000)
            return -1;
        QCoreApplication::processEvents();
    }
    const QElapsedTimer stIdle = turnUntilIdle(stApp);
    return double(stTimer.nsecsElapsed() - stIdle.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    CWindowBenchApp app(argc, argv);
    const int nCount = countArgument(argc, argv);
    if (nCount == 0)
        return 2;
    QTemporaryDir stFolder;
    if (!stFolder.isValid() || !makeEntries(stFolder.path(), nCount)) {
        std::fprintf(stderr, "the entries cannot be made\n");
        return 1;
    }
    CFramelessWindow window;
    operParamStore().businessType = BusinessRenameFile;
    listRenameRows(window, nCount, [&stFolder](int i) {
        FileInfo info;
        info.setNames(entryPath(stFolder.path(), i));
        return info;
    });
    WorkerTestSupport::numberedCustomName(renameFileParam(), QStringLiteral("holiday"));
    renameFileParam().name.numCurrent = kNoNumber;
    window.updatePreview(true);
    window.resize(1304, 820);
    window.show();
    settleWindow(app, window);

    // Best of three each, alternating names so that every pass changes every row.
    const QString stNames[] = {QStringLiteral("trip"), QStringLiteral("summer trip"), QStringLiteral("夏天的旅行")};
    double dEngine = 1e9;
    double dWindow = 1e9;
    qint64 nChecksum = 0;
    for (const QString &szName : stNames) {
        dEngine = std::min(dEngine, engineSeconds(szName + QLatin1Char('-'), nChecksum));
        const double dPass = windowSeconds(app, window, szName, nCount);
        if (dPass < 0) {
            std::fprintf(stderr, "the preview column does not hold the new names\n");
            return 1;
        }
        dWindow = std::min(dWindow, dPass);
    }
    std::printf("rows=%d engine_ms=%.1f window_preview_ms=%.1f (checksum %lld)\n", nCount, dEngine * 1e3,
                dWindow * 1e3, static_cast<long long>(nChecksum));
    std::printf("window_preview_vs_engine=%.2f window_preview_ms=%.1f\n", dWindow / dEngine, dWindow * 1e3);
    return 0;
}
