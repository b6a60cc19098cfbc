// Reads a two-column rule file of N rows (default 1,000,000) through our
// workbook reader (open, then every row's two cell texts) and, on the same file,
// through python3-openpyxl in read-only mode; the ratio compares those two
// reads. The full by-match import (reading plus name checks and the index) is
// timed as well.
// Usage: bench_rulefile [rows]
#include "engine/OperParamStore.h"
#include "engine/RuleFile.h"
#include "platform/documents/IExcelBook.h"
#include "support/SheetFixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Seconds openpyxl takes to open the file read-only and walk every row, or -1.
double openpyxlSeconds(const QString &szPath, int nRows)
{
    const QString szScript = QStringLiteral(
        "import sys, time, openpyxl\n"
        "t = time.perf_counter()\n"
        "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
        "n = 0\n"
        "for row in wb.active.iter_rows(values_only=True):\n"
        "    if row[0] is not None and row[1] is not None: n += 1\n"
        "print(time.perf_counter() - t, n)\n");
    QProcess proc;
    // Debian's own interpreter, which carries the packaged openpyxl.
    proc.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), szScript, szPath});
    if (!proc.waitForFinished(-1) || proc.exitCode() != 0) {
        std::fprintf(stderr, "openpyxl failed: %s\n", proc.readAllStandardError().constData());
        return -1;
    }
    const QList<QByteArray> parts = proc.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 2 || parts[1].toInt() != nRows) {
        std::fprintf(stderr, "openpyxl read an unexpected number of rows\n");
        return -1;
    }
    return parts[0].toDouble();
}

// Seconds to open the workbook and take both texts of every row, or -1.
double readSeconds(const QString &szPath, int nRows)
{
    QElapsedTimer timer;
    timer.start();
    EmExcelLibType nType = EmExcelLibType::None;
    auto *lpBook = static_cast<IExcelBook *>(openRuleWorkbook(szPath, nType));
    IExcelSheet *lpSheet = lpBook && nType == EmExcelLibType::Book ? lpBook->getSheet(0) : nullptr;
    int nRead = 0;
    for (int r = 0; lpSheet && r < lpSheet->lastRow(); ++r) {
        const QString szOld = lpSheet->readStr(r, 0);
        const QString szNew = lpSheet->readStr(r, 1);
        if (!szOld.isEmpty() && !szNew.isEmpty())
            ++nRead;
    }
    const double dSeconds = timer.nsecsElapsed() / 1e9;
    releaseExcelBook(lpBook, nType);
    return nRead == nRows ? dSeconds : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int nRows = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    QTemporaryDir dir;
    const QString szPath = dir.filePath(QStringLiteral("rules.xlsx"));
    QElapsedTimer timer;
    timer.start();
    if (!SheetFixtures::writeNamePairsXlsx(szPath, nRows)) {
        std::fprintf(stderr, "could not write the workbook\n");
        return 1;
    }
    std::printf("rows=%d file_mb=%.1f made_in_s=%.2f\n", nRows, QFile(szPath).size() / 1048576.0,
                timer.elapsed() / 1000.0);

    const double dOurs = readSeconds(szPath, nRows);
    if (dOurs < 0) {
        std::fprintf(stderr, "our read missed rows\n");
        return 1;
    }
    std::printf("read_s=%.3f\n", dOurs);

    OperParam record;
    QStandardItemModel errors;
    timer.restart();
    const bool blOk = parseRuleFileSync(szPath, QString(), EmRuleType::ByMatch, &errors, &record);
    const double dImport = timer.nsecsElapsed() / 1e9;
    const int nImported = record.ruleFileRows.value(EmRuleType::ByMatch).size();
    releaseExcelBook(record.ruleFileBooks.value(EmRuleType::ByMatch), record.ruleFileLibTypes.value(EmRuleType::ByMatch));
    if (!blOk || nImported != nRows || errors.rowCount() != 0) {
        std::fprintf(stderr, "import read %d rows with %d error lines\n", nImported, errors.rowCount());
        return 1;
    }
    std::printf("import_by_match_s=%.3f\n", dImport);
    const double dPeer = openpyxlSeconds(szPath, nRows);
    if (dPeer < 0)
        return 1;
    std::printf("openpyxl_s=%.3f\n", dPeer);
    std::printf("rulefile_rows_per_s=%.0f vs_openpyxl=%.2f\n", nRows / dOurs, dPeer / dOurs);
    return 0;
}
