// Exports N names (default 100,000) of real files in one folder, with location
// and both times, through the extraction job: to .xlsx, compared with
// python3-openpyxl in write-only mode writing the same rows in the same run; then to .docx and .txt. A 10 ms timer
// measures the longest time the GUI thread stays away from its event loop
// meanwhile (the table's snapshot is taken and the rows' marks written there).
// Usage: bench_export [rows]
// Last line: xlsx_export_vs_openpyxl=R gui_max_stall_ms=T
#include "CFileTable.h"
#include "CFramelessWindow.h"
#include "FileInfoOperator.h"
#include "OperParamStore.h"
#include "support/StallMeter.h"
#include "support/TimedJob.h"
#include "support/WindowProcess.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The rows' files, made for real in szFolder: each name is a look (or one
// listing) on disk, as a user's rows are.
bool makeFiles(const QString &szFolder, int nRows)
{
    if (!QDir().mkpath(szFolder))
        return false;
    for (int i = 0; i < nRows; ++i) {
        QFile file(QStringLiteral("%1/照片_%2.jpg").arg(szFolder).arg(i));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
    }
    return true;
}

void fillTable(QStandardItemModel &stModel, const QString &szFolder, int nRows)
{
    stModel.removeRows(0, stModel.rowCount());
    const QString szLocation = szFolder + QLatin1Char('/');
    for (int i = 0; i < nRows; ++i) {
        auto *lpName = new QStandardItem(QStringLiteral("照片_%1.jpg").arg(i));
        lpName->setData(QStringLiteral("%1/照片_%2.jpg").arg(szFolder).arg(i), Qt::UserRole);
        auto *lpStatus = new QStandardItem;
        lpStatus->setData(1, Qt::UserRole);
        stModel.appendRow({lpName, new QStandardItem(szLocation),
                           new QStandardItem(QStringLiteral("2024/01/01 08:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))),
                           new QStandardItem(QStringLiteral("2024/02/01 09:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))),
                           lpStatus});
    }
}

// Seconds of one extraction in the given format, until its rows are marked; -1 on
// failure. stStalls keeps measuring how long the GUI thread is held meanwhile.
double exportSeconds(FileInfoOperator &stOperator, CStallMeter &stStalls, int nFormat, const QString &szExt)
{
    ExtractOperParam &stRec = extractFileNameParam();
    stRec.exportFormat = fromCode<EmExportFormat>(nFormat);
    stRec.exportExt = szExt;
    ++stRec.runId;
    std::printf("format %d:\n", nFormat);
    // Waited for in an event loop, as the window waits: it wakes for each batch
    // of rows the job hands over, never sleeping while one is queued.
    stStalls.start();
    const double dSeconds = timedJob(stOperator, &FileInfoOperator::extractName,
                                     *operParamStore().table(BusinessExtractFile), &FileInfoOperator::extractNameFinished);
    stStalls.stop();
    return stOperator.failedCount() != 0 ? -1 : dSeconds;
}

double openpyxlSeconds(const QString &szPath, int nRows, const QString &szLocation)
{
    const QString szScript = QStringLiteral(
        "import sys, time, openpyxl\n"
        "n = int(sys.argv[2])\n"
        "t = time.perf_counter()\n"
        "wb = openpyxl.Workbook(write_only=True)\n"
        "ws = wb.create_sheet('Sheet1')\n"
        "ws.append(['文件名称', '文件路径', '创建时间', '修改时间'])\n"
        "for i in range(n):\n"
        "    ws.append(['照片_%d' % i, sys.argv[3], '2024/01/01 08:%02d:00' % (i % 60), '2024/02/01 09:%02d:00' % (i % 60)])\n"
        "wb.save(sys.argv[1])\n"
        "print(time.perf_counter() - t)\n");
    QProcess proc;
    // Debian's own interpreter, which carries the packaged openpyxl.
    proc.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), szScript, szPath, QString::number(nRows), szLocation});
    if (!proc.waitForFinished(-1) || proc.exitCode() != 0) {
        std::fprintf(stderr, "openpyxl failed: %s\n", proc.readAllStandardError().constData());
        return -1;
    }
    return proc.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    CWindowBenchApp app(argc, argv);
    const int nRows = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    CFramelessWindow window;
    FileInfoOperator op;
    operParamStore().businessType = BusinessExtractFile;
    operParamStore().autoCreateDir = false;
    ExtractOperParam &stRec = extractFileNameParam();
    stRec.exportDir = dir.path();
    stRec.exportName = QStringLiteral("list");
    stRec.ruleFlags = EmRuleFlag::NameRule | EmRuleFlag::Times | EmRuleFlag::ExportPath;
    stRec.timeAttrFlags = EmTimeAttr::Created | EmTimeAttr::Modified;
    // As the window lists rows: the view's sort proxy detached while they go in.
    window.proxyModel(BusinessExtractFile)->setSourceModel(nullptr);
    const QString szFolder = dir.filePath(QStringLiteral("相册"));
    if (!makeFiles(szFolder, nRows)) {
        std::fprintf(stderr, "could not make the rows' files\n");
        return 1;
    }
    // Listed once, as adding its files to the table did.
    if (QDir(szFolder).entryList(QDir::Files).size() != nRows) {
        std::fprintf(stderr, "the rows' files are not all there\n");
        return 1;
    }
    fillTable(*window.fileModel(BusinessExtractFile), szFolder, nRows);
    window.proxyModel(BusinessExtractFile)->setSourceModel(window.fileModel(BusinessExtractFile));

    CStallMeter stStalls;
    const double dXlsx = exportSeconds(op, stStalls, 3, QStringLiteral("xlsx"));
    const double dPeer = openpyxlSeconds(dir.filePath(QStringLiteral("peer.xlsx")), nRows, szFolder + QLatin1Char('/'));
    const double dDocx = exportSeconds(op, stStalls, 2, QStringLiteral("docx"));
    const double dText = exportSeconds(op, stStalls, 6, QStringLiteral("txt"));
    if (dXlsx < 0 || dPeer < 0 || dDocx < 0 || dText < 0) {
        std::fprintf(stderr, "an export failed\n");
        return 1;
    }
    std::printf("rows=%d xlsx_s=%.3f openpyxl_write_only_s=%.3f docx_s=%.3f txt_s=%.3f\n", nRows, dXlsx, dPeer, dDocx,
                dText);
    std::printf("xlsx_export_vs_openpyxl=%.2f gui_max_stall_ms=%lld\n", dPeer / dXlsx,
                static_cast<long long>(stStalls.maxStallMs()));
    return 0;
}
