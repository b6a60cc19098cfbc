// Sorts a file table of N real-looking names (digits inside, Chinese and Latin)
// in natural order through the table's own model and proxy, and the same names
// with GNU `sort -V` in the same run, and compares the times; then paints one
// screenful of the sorted table offscreen with the table's own painter.
//   bench_table [N]   (default 100000)
#include "CQFileTableItemDelegate.h"
#include "CQFileRowStore.h"
#include "CQFileTableSortFilterProxyModel.h"
#include "CQFileTableView.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "support/CountArgument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

QStringList makeNames(int nCount)
{
    const QStringList stWords{QStringLiteral("报告"), QStringLiteral("会议纪要"), QStringLiteral("项目资料"),
                              QStringLiteral("照片"), QStringLiteral("合同"), QStringLiteral("发票"),
                              "holiday", "Invoice", "scan", "draft", "Report", "track"};
    const QStringList stSuffixes{".jpg", ".txt", ".docx", ".pdf", ".xlsx", ".mp3", ".png", ""};
    QRandomGenerator stRandom(16);
    QStringList stNames;
    stNames.reserve(nCount);
    for (int i = 0; i < nCount; ++i) {
        const QString &szWord = stWords[int(stRandom.bounded(stWords.size()))];
        const QString &szSuffix = stSuffixes[int(stRandom.bounded(stSuffixes.size()))];
        const int nNumber = int(stRandom.bounded(5000));
        switch (stRandom.bounded(5)) {
        case 0: stNames << QStringLiteral("IMG_%1%2").arg(nNumber, 4, 10, QChar('0')).arg(szSuffix); break;
        case 1: stNames << QStringLiteral("第%1章 %2%3").arg(nNumber).arg(szWord, szSuffix); break;
        case 2:
            stNames << QStringLiteral("%1_2024-%2-%3_v%4%5")
                           .arg(szWord)
                           .arg(1 + nNumber % 12, 2, 10, QChar('0'))
                           .arg(1 + nNumber % 28, 2, 10, QChar('0'))
                           .arg(nNumber % 9)
                           .arg(szSuffix);
            break;
        case 3: stNames << QStringLiteral("%1 %2 (%3)%4").arg(szWord).arg(nNumber).arg(i % 7).arg(szSuffix); break;
        default: stNames << QStringLiteral("%1%2-%3%4").arg(szWord).arg(nNumber % 100).arg(nNumber).arg(szSuffix); break;
        }
    }
    return stNames;
}

// Milliseconds of one `sort -V` of the file into another; -1 when it failed.
double sortVersionMs(const QString &szIn, const QString &szOut)
{
    QProcess stSort;
    QElapsedTimer stTimer;
    stTimer.start();
    stSort.start(QStringLiteral("sort"), {QStringLiteral("-V"), szIn, QStringLiteral("-o"), szOut});
    if (!stSort.waitForFinished(60000) || stSort.exitStatus() != QProcess::NormalExit || stSort.exitCode() != 0)
        return -1;
    return double(stTimer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int nCount = countArgument(argc, argv);
    if (nCount == 0)
        return 2;
    const QStringList stNames = makeNames(nCount);

    CQFileTableView view;
    view.setMode(BusinessRenameFile);
    auto *lpModel = new CQFileRowStore(0, FileTableLayout::columnCount(BusinessRenameFile), &view);
    QElapsedTimer stTimer;
    stTimer.start();
    for (int i = 0; i < nCount; ++i) {
        using namespace FileTableLayout;
        lpModel->insertRows(i, 1);
        lpModel->setValue(i, Rename::OldName, stNames[i]);
        lpModel->setValue(i, Rename::OldName, QStringLiteral("/data/%1").arg(stNames[i]), PathRole);
        lpModel->setValue(i, Rename::NewName, stNames[i]);
        lpModel->setValue(i, Rename::Location, QStringLiteral("/data/"));
        lpModel->setValue(i, Rename::Status, 1 + i % 3, StatusRole);
        lpModel->setValue(i, Rename::Status, 1u, RunIdRole);
    }
    const double dFillMs = double(stTimer.nsecsElapsed()) / 1e6;
    auto *lpProxy = new CQFileTableSortFilterProxyModel(&view);
    lpProxy->setSourceModel(lpModel);
    lpProxy->setDynamicSortFilter(false);
    view.setModel(lpProxy);

    QTemporaryDir stTmp;
    if (!stTmp.isValid())
        return 1;
    const QString szIn = stTmp.filePath(QStringLiteral("names.txt"));
    const QString szOut = stTmp.filePath(QStringLiteral("sorted.txt"));
    QFile stFile(szIn);
    if (!stFile.open(QIODevice::WriteOnly))
        return 1;
    stFile.write(stNames.join('\n').toUtf8() + '\n');
    stFile.close();

    // Alternate the two so neither profits from a quieter moment; keep each one's best.
    double dSortMs = 1e18;
    double dSortVMs = 1e18;
    for (int nRound = 0; nRound < 3; ++nRound) {
        lpProxy->sort(-1); // back to the order the rows were added in
        stTimer.restart();
        lpProxy->sort(0, Qt::AscendingOrder);
        dSortMs = std::min(dSortMs, double(stTimer.nsecsElapsed()) / 1e6);
        const double dVersion = sortVersionMs(szIn, szOut);
        if (dVersion < 0) {
            std::fprintf(stderr, "sort -V failed\n");
            return 1;
        }
        dSortVMs = std::min(dSortVMs, dVersion);
    }
    // One screenful: the window's table at a common size, rows 53 pixels high.
    view.setItemDelegate(new CQFileTableItemDelegate(&view));
    view.verticalHeader()->setDefaultSectionSize(53);
    view.resize(1000, 700);
    const int nWidths[] = {260, 260, 200, 140, 120};
    for (int c = 0; c < lpModel->columnCount(); ++c)
        view.setColumnWidth(c, nWidths[c]);
    view.show(); // lays the viewport out at the view's size
    QApplication::processEvents();
    QWidget *lpViewport = view.viewport();
    QImage stCanvas(lpViewport->size(), QImage::Format_ARGB32_Premultiplied);
    lpViewport->render(&stCanvas); // icons and fonts are looked up on the first paint
    double dPaintMs = 1e18;
    for (int nRound = 0; nRound < 10; ++nRound) {
        stTimer.restart();
        lpViewport->render(&stCanvas);
        dPaintMs = std::min(dPaintMs, double(stTimer.nsecsElapsed()) / 1e6);
    }

    std::printf("rows=%d model_fill_ms=%.1f first=%s last=%s\n", nCount, dFillMs,
                qPrintable(lpProxy->index(0, 0).data().toString()),
                qPrintable(lpProxy->index(nCount - 1, 0).data().toString()));
    std::printf("proxy_sort_ms=%.1f sortv_ms=%.1f\n", dSortMs, dSortVMs);
    std::printf("table_paint_ms=%.2f\n", dPaintMs);
    std::printf("table_sort_vs_sortv=%.2f\n", dSortMs / dSortVMs);
    return 0;
}
