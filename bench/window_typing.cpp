// Typing a rule with N rows (default 100000) in the real window's rename
// table: 查找 IMG, then 替换为 typed key by key, 150 ms apart, until the
// new-name column shows the whole word and the rows have settled (the next
// run forecast, and what that left for the event loop done: WindowRows.h's
// actAndWait). A 10 ms timer measures the longest time the GUI thread stays
// away from its event loop meanwhile, and the time from the last key until then.
//   bench_window_typing [N]
// Last line: typing_rows_ms=L gui_max_stall_ms=M
#include "CFramelessWindow.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "support/CountArgument.h"
#include "support/StallMeter.h"
#include "support/WindowProcess.h"
#include "support/WindowRows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cstdio>

using namespace FileTableLayout;

namespace {
constexpr int kKeyGapMs = 150;
}

int main(int argc, char *argv[])
{
    CWindowBenchApp app(argc, argv);
    const int nCount = countArgument(argc, argv);
    if (nCount == 0)
        return 2;
    CFramelessWindow window;
    operParamStore().businessType = BusinessRenameFile;
    window.resize(1304, 820);
    window.show();
    app.processEvents();
    // Names only: nothing on disk is read for an in-place rename's preview.
    listRenameRows(window, nCount, [](int i) {
        FileInfo info;
        info.setNames(QString::asprintf("/bench/photos/IMG_%06d.jpg", i));
        return info;
    });
    const QAbstractItemModel *lpRows = window.proxyModel(BusinessRenameFile);
    const auto fnLastNew = [&] { return lpRows->index(nCount - 1, Rename::NewName).data().toString(); };
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnRenameSettingReplace")), Qt::LeftButton);
    auto *lpFind = window.findChild<QLineEdit *>(QStringLiteral("editBaseNameSearch"));
    auto *lpReplace = window.findChild<QLineEdit *>(QStringLiteral("editBaseNameReplace"));
    lpFind->setFocus();
    QTest::keyClicks(lpFind, QStringLiteral("IMG"));
    lpReplace->setFocus();
    // The finds' previews are through (they leave the names as they are).
    settleWindow(app, window);

    const QString szWord = QStringLiteral("trip");
    CStallMeter stStalls;
    QElapsedTimer stSinceAct;
    stSinceAct.start();
    qint64 nLastKeyNs = -1;
    const double dTyping = actAndWait(
        app, stStalls,
        [&] {
            for (int i = 0; i < szWord.size(); ++i) {
                QTimer::singleShot(i * kKeyGapMs, &app, [&, i] {
                    QTest::keyClick(lpReplace, szWord.at(i).toLatin1());
                    if (i == szWord.size() - 1)
                        nLastKeyNs = stSinceAct.nsecsElapsed();
                });
            }
        },
        [&] { return nLastKeyNs >= 0 && fnLastNew().startsWith(szWord + QLatin1Char('_')) && windowSettled(window); });
    const double dLastKeyToRows = (dTyping * 1e9 - double(nLastKeyNs)) / 1e6;
    std::printf("rows=%d keys=%d gap_ms=%d typing_s=%.3f last_new_name=%s\n", nCount, int(szWord.size()), kKeyGapMs,
                dTyping, qPrintable(fnLastNew()));
    std::printf("typing_rows_ms=%.0f gui_max_stall_ms=%lld\n", dLastKeyToRows,
                static_cast<long long>(stStalls.maxStallMs()));
    return 0;
}
