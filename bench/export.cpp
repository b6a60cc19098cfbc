// Exports N names (default 100,000) of real files in one folder, with location
// and both times, through the real window: the folder added as a user adds
// one, the table sorted by a click on its name header (twice: descending, so
// that the view's order is not the model's), then each format chosen in the
// panel and started by its button, timed from the click until the rows have
// settled (WindowRows.h's actAndWait). The .xlsx is compared with
// python3-openpyxl in write-only mode writing the same rows in the same run;
// then .docx and .txt. A 10 ms timer measures the longest time the GUI thread
// stays away from its event loop in each, and the peak resident size each
// export adds is read from the kernel. Each export's job is timed on its own
// too, from its start on the worker's thread until its file was closed: the
// job's share apart from the window's, compared with openpyxl as well.
// Usage: bench_export [rows]
// Last line: xlsx_export_vs_openpyxl=R xlsx_export_job_vs_openpyxl=J gui_max_stall_ms=T
//            xlsx_peak_added_mb=M
#include "CFramelessWindow.h"
#include "FileInfoOperator.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "platform/FilePickers.h"
#include "support/CountArgument.h"
#include "support/PeakMemory.h"
#include "support/StallMeter.h"
#include "support/ThreadTimes.h"
#include "support/WindowProcess.h"
#include "support/WindowRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

namespace {

// The rows' files, made for real in szFolder.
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

struct CExportTime
{
    double seconds = -1;
    double jobSeconds = -1; // the worker's job alone
    double peakAddedMb = -1;
    qint64 stallMs = -1;
};

// One export in the format of the panel's combo entry szExt, started by the
// button and timed until the window has settled; the file it wrote must be there.
CExportTime exportThroughWindow(QApplication &stApp, CFramelessWindow &stWindow, const QString &szOutput,
                                const QString &szExt)
{
    auto *lpFormat = windowWidget<QComboBox>(stWindow, "comboExtractOutputFileFormat");
    lpFormat->setCurrentIndex(lpFormat->findText(szExt));
    auto *lpName = windowWidget<QLineEdit>(stWindow, "editExtractOutputFileName");
    lpName->setText(QStringLiteral("list_") + szExt);
    auto *lpStart = windowWidget<QPushButton>(stWindow, "btnStartOperation");
    settleWindow(stApp, stWindow);
    std::printf("%s:\n", qPrintable(szExt));
    const double dBefore = residentMb();
    restartPeak();
    const ThreadTimesById stBefore = threadTimes();
    CExportTime stTime;
    CStallMeter stStalls;
    const double dSeconds = actAndWait(
        stApp, stStalls, [&] { QTest::mouseClick(lpStart, Qt::LeftButton); },
        [&] { return windowSettled(stWindow); });
    printThreadTimes(stBefore, threadTimes());
    stTime.peakAddedMb = peakMb() - dBefore;
    stTime.stallMs = stStalls.maxStallMs();
    const double dJobSeconds = double(stWindow.fileOperator()->lastExportNs()) / 1e9;
    std::printf("  %.3f s (job %.3f s), longest stall %lld ms, peak %+.0f MB\n", dSeconds, dJobSeconds,
                static_cast<long long>(stTime.stallMs), stTime.peakAddedMb);
    closeRunResults();
    if (QFileInfo(QDir(szOutput).filePath(QStringLiteral("list_%1.%1").arg(szExt))).size() > 0)
        stTime.seconds = dSeconds;
    stTime.jobSeconds = dJobSeconds;
    return stTime;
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
    CWindowBenchApp app(argc, argv);
    const int nRows = countArgument(argc, argv);
    if (nRows == 0)
        return 2;
    QTemporaryDir dir;
    const QString szFolder = dir.filePath(QStringLiteral("相册"));
    const QString szOutput = dir.filePath(QStringLiteral("out"));
    if (!dir.isValid() || !makeFiles(szFolder, nRows) || !QDir().mkpath(szOutput)) {
        std::fprintf(stderr, "could not make the rows' files\n");
        return 1;
    }
    setFilePickerAnswerer([szOutput](const CFilePickerRequest &) { return QStringList{szOutput}; });

    CFramelessWindow window;
    window.resize(1304, 820);
    window.show();
    settleWindow(app, window);
    windowWidget<QPushButton>(window, "btnPageExtractFileName")->click();
    operParamStore().autoCreateDir = false;
    window.selectExtractNameDstDir();
    for (const char *szBox : {"checkExtractFilePath", "checkExtractFileCreateTime", "checkExtractFileModificationTime"}) {
        auto *lpBox = windowWidget<QCheckBox>(window, szBox);
        if (!lpBox->isChecked())
            lpBox->click();
    }
    window.addFolders({szFolder});
    settleWindow(app, window);
    const QAbstractItemModel *lpRows = window.currentProxyModel();
    if (lpRows->rowCount() != nRows) {
        std::fprintf(stderr, "added %d rows of %d files\n", lpRows->rowCount(), nRows);
        return 1;
    }
    // Sorted by a click on the name header, then once more: descending.
    QHeaderView *lpHeader = qobject_cast<QTableView *>(window.currentProxyModel()->parent())->horizontalHeader();
    const QPoint stNameHeader(lpHeader->sectionViewportPosition(FileTableLayout::Extract::Name) + 8,
                              lpHeader->height() / 2);
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(lpHeader->viewport(), Qt::LeftButton, {}, stNameHeader);
        settleWindow(app, window);
    }
    const QString szFirst = lpRows->index(0, FileTableLayout::Extract::Name).data().toString();
    std::printf("rows=%d sorted=%d first=%s\n", nRows, int(window.currentProxyModel()->rowsInSortOrder()),
                qPrintable(szFirst));

    const CExportTime stXlsx = exportThroughWindow(app, window, szOutput, QStringLiteral("xlsx"));
    const double dPeer = openpyxlSeconds(dir.filePath(QStringLiteral("peer.xlsx")), nRows, szFolder + QLatin1Char('/'));
    const CExportTime stDocx = exportThroughWindow(app, window, szOutput, QStringLiteral("docx"));
    const CExportTime stText = exportThroughWindow(app, window, szOutput, QStringLiteral("txt"));
    if (stXlsx.seconds < 0 || dPeer < 0 || stDocx.seconds < 0 || stText.seconds < 0 || stXlsx.jobSeconds <= 0) {
        std::fprintf(stderr, "an export failed\n");
        return 1;
    }
    std::printf("rows=%d xlsx_s=%.3f openpyxl_write_only_s=%.3f docx_s=%.3f txt_s=%.3f\n", nRows, stXlsx.seconds,
                dPeer, stDocx.seconds, stText.seconds);
    std::printf("rows=%d xlsx_job_s=%.3f docx_job_s=%.3f txt_job_s=%.3f\n", nRows, stXlsx.jobSeconds,
                stDocx.jobSeconds, stText.jobSeconds);
    std::printf("docx_peak_added_mb=%.0f txt_peak_added_mb=%.0f\n", stDocx.peakAddedMb, stText.peakAddedMb);
    std::printf("xlsx_export_vs_openpyxl=%.2f xlsx_export_job_vs_openpyxl=%.2f gui_max_stall_ms=%lld "
                "xlsx_peak_added_mb=%.0f\n",
                dPeer / stXlsx.seconds, dPeer / stXlsx.jobSeconds,
                static_cast<long long>(qMax(stXlsx.stallMs, qMax(stDocx.stallMs, stText.stallMs))), stXlsx.peakAddedMb);
    return 0;
}
