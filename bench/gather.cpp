// Gathering speed: 100,000 files in a nested temporary tree listed, turned into
// records with their new names and written as rows of the file table, against
// `find DIR -printf '%p %T@ %s\n'` on the same tree (warm cache for both), and
// the peak memory of the process.
//   bench_gather [files]
// Last line: gather_vs_find=R peak_mb=M

#include "CFileTable.h"
#include "CFramelessWindow.h"
#include "FileInfo.h"
#include "FileInfoParser.h"
#include "OperParamStore.h"
#include "support/GatherTree.h"
#include "support/PeakMemory.h"
#include "support/WindowProcess.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

double runFind(const QString &szRoot)
{
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    find.start("find", {szRoot, "-printf", "%p %T@ %s\\n"});
    find.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    CWindowBenchApp app(argc, argv);
    registerFileInfoMetaTypes();
    const int nFiles = argc > 1 ? QString(argv[1]).toInt() : 100000;

    QTemporaryDir tempDir;
    // A tree kept between runs (for profiling the gathering alone) may be named.
    const QString szKept = qEnvironmentVariable("VELMO_GATHER_TREE");
    const QString szRoot = szKept.isEmpty() ? tempDir.path() : szKept;
    if (!tempDir.isValid() || (!QFileInfo::exists(szRoot + "/年0") && !makeGatherTree(szRoot, nFiles))) {
        std::fprintf(stderr, "cannot make the tree\n");
        return 1;
    }
    runFind(szRoot); // warms the cache for both
    const double dFind = runFind(szRoot);

    CFramelessWindow window;
    operParamStore().businessType = BusinessRenameFile;
    OperParam &rec = renameFileParam();
    // A numbered name, so every entry goes through the new-name computation.
    rec.ruleFlags = EmRuleFlag::NameRule | EmRuleFlag::NameNumbering;
    rec.name.ruleKind = EmRuleKind::Insert;
    rec.name.posMode = EmPosMode::Start;
    rec.name.insertText = QStringLiteral("备份-");
    rec.name.numType = EmNumType::Decimal;
    rec.name.numPlacement = EmNumPlacement::Add;
    rec.name.numPos = EmNumPos::After;
    rec.name.numWidth = 6;
    rec.name.numStart = 1;
    rec.name.numStep = 1;
    rec.name.numCurrent = kNoNumber;

    FileInfoParser parser;
    bool blDone = false;
    QObject::connect(&parser, &FileInfoParser::finished, &app, [&]() {
        blDone = true;
        app.quit();
    });
    QElapsedTimer timer;
    timer.start();
    parser.enableParse();
    parser.setSkipDirs(true);
    parser.setRecursive(true);
    parser.setParseDir({szRoot});
    // As the window gathers: the view's sort proxy detached until the rows are in.
    window.currentProxyModel()->setSourceModel(nullptr);
    parser.parse(*operParamStore().currentTable());
    app.exec();
    window.currentProxyModel()->setSourceModel(window.currentFileModel());
    const double dGather = timer.nsecsElapsed() / 1e9;

    const int nRows = window.currentFileModel()->rowCount();
    if (!blDone || nRows != nFiles || parser.parsedCount() != nFiles) {
        std::fprintf(stderr, "gathered %d rows of %d files\n", nRows, nFiles);
        return 1;
    }
    std::printf("files=%d find_s=%.3f gather_s=%.3f rows_per_s=%.0f last_new_name=%s\n", nFiles, dFind, dGather,
                nFiles / dGather, qPrintable(window.currentFileModel()->index(nRows - 1, 1).data().toString()));
    std::printf("gather_vs_find=%.2f peak_mb=%.0f\n", dGather / dFind, peakMb());
    return 0;
}
