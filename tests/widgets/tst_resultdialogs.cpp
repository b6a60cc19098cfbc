/*
 * Checks how the end of a run is reported: which outcome the counts lead to, which text is shown,
 * and what each button sets off. The pure functions outcome and detailText are tested from tables
 * first. The later tests call RunResultDialog::show, answer the dialog it returns, and read the
 * effects from a recording file revealer and a counter raised by the service callback. The last
 * two build the success and failure dialogs directly, to check their setters, window setup and
 * dragging. Buttons and labels are found by object name.
 */
#include "CQDlgFail.h"
#include "CQDlgSuccess.h"
#include "RunResultDialog.h"
#include "support/DialogActions.h"
#include "support/RecordingFileRevealer.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using RunResultDialog::EmOutcome;
using RunResultDialog::EmRun;

// The enums EmOutcome and EmRun pass through the data tables as int and are cast back where they
// are used, so the tables need no metatype for them.
class TestResultDialogs : public QObject
{
    Q_OBJECT

private slots:
    void outcome_data();
    void outcome();
    void detailText_data();
    void detailText();
    void onlyResultOneActs_data();
    void onlyResultOneActs();
    void nothingProcessedShowsNothing();
    void busyWhileTheFolderIsShown_data();
    void busyWhileTheFolderIsShown();
    void settersFillTheForm();
    void dragByTheSurface_data();
    void dragByTheSurface();
};

void TestResultDialogs::outcome_data()
{
    QTest::addColumn<int>("processed");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("failed");
    QTest::addColumn<int>("expected");
    QTest::newRow("all done, some failed") << 10 << 10 << 3 << int(EmOutcome::Complete);
    QTest::newRow("all done, none failed") << 10 << 10 << 0 << int(EmOutcome::Complete);
    // Reaching the end is not enough for Complete: with 10 of 10 processed, 3 failures still count
    // as complete, but 10 failures leave no success and make the run Incomplete.
    QTest::newRow("every processed row failed") << 10 << 10 << 10 << int(EmOutcome::Incomplete);
    QTest::newRow("stopped early without failure") << 3 << 10 << 0 << int(EmOutcome::Incomplete);
    QTest::newRow("nothing processed") << 0 << 10 << 0 << int(EmOutcome::Nothing);
}

void TestResultDialogs::outcome()
{
    QFETCH(int, processed);
    QFETCH(int, total);
    QFETCH(int, failed);
    QFETCH(int, expected);
    QCOMPARE(int(RunResultDialog::outcome(processed, total, failed)), expected);
}

void TestResultDialogs::detailText_data()
{
    QTest::addColumn<int>("processed");
    QTest::addColumn<int>("failed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("3 of 10 failed") << 10 << 3 << QString::fromUtf8("成功7个，失败3个");
    QTest::newRow("no failure") << 10 << 0 << QString();
    // The success count is processed minus failed, 12345 - 1000 = 11345, and is written without a
    // thousands separator whatever the locale would add.
    QTest::newRow("large numbers, no grouping") << 12345 << 1000 << QString::fromUtf8("成功11345个，失败1000个");
}

void TestResultDialogs::detailText()
{
    QFETCH(int, processed);
    QFETCH(int, failed);
    QFETCH(QString, expected);
    QCOMPARE(RunResultDialog::detailText(processed, failed), expected);
}

void TestResultDialogs::onlyResultOneActs_data()
{
    QTest::addColumn<int>("run");
    QTest::addColumn<int>("processed");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QStringList>("revealed");
    QTest::addColumn<int>("serviceCalls");
    QTest::addColumn<QString>("detail");
    const QString szFile = "/tmp/out/names.txt";
    const QString szDir = "/tmp/out";
    const int nExtract = int(EmRun::ExtractNames);
    const int nCreate = int(EmRun::CreateFiles);
    const QString szDetail = QString::fromUtf8("成功7个，失败3个");
    // The prefix in the expected call tells the two ways of revealing apart: an export selects its
    // file inside the folder, while a creation run opens the folder itself.
    QTest::newRow("extract, open") << nExtract << 10 << "btnOpenFolder" << QStringList{"select:" + szFile} << 0 << szDetail;
    QTest::newRow("extract, close button") << nExtract << 10 << "btnClose" << QStringList() << 0 << szDetail;
    QTest::newRow("extract, Esc") << nExtract << 10 << "Esc" << QStringList() << 0 << szDetail;
    QTest::newRow("create, open") << nCreate << 10 << "btnOpenFolder" << QStringList{"open:" + szDir} << 0 << szDetail;
    // A stopped run says how far it went.
    const QString szStopped = QStringLiteral("Stopped: 4 of 10 entries done, the rest left as they were");
    QTest::newRow("create stopped, contact") << nCreate << 4 << "btnRight" << QStringList() << 1 << szStopped;
    QTest::newRow("create stopped, cancel") << nCreate << 4 << "btnLeft" << QStringList() << 0 << szStopped;
    // A stopped export says what its file holds, and offers no customer service:
    // the stop was the user's.
    const QString szExportStopped = QStringLiteral("Stopped: the export file holds the first 4 of the 10 names");
    QTest::newRow("extract stopped, close") << nExtract << 4 << "btnClose" << QStringList() << 0 << szExportStopped;
    QTest::newRow("extract stopped, Esc") << nExtract << 4 << "Esc" << QStringList() << 0 << szExportStopped;
    QTest::newRow("extract stopped, OK") << nExtract << 4 << "btnLeft" << QStringList() << 0 << szExportStopped;
}

void TestResultDialogs::onlyResultOneActs()
{
    QFETCH(int, run);
    QFETCH(int, processed);
    QFETCH(QString, press);
    QFETCH(QStringList, revealed);
    QFETCH(int, serviceCalls);
    QFETCH(QString, detail);
    // The recorder is not handed to show, so it has to exist before the dialog is answered to
    // catch what the buttons reveal.
    RecordingFileRevealer recorder;
    int nServiceCalls = 0;
    const QString szTarget = run == int(EmRun::ExtractNames) ? "/tmp/out/names.txt" : "/tmp/out";
    // 10 rows in the run, 3 of the processed ones failed when all were processed.
    const int nFailed = processed == 10 ? 3 : 0;
    // The dialog is returned while still open, so the test can press its buttons. QPointer turns
    // null when the dialog is deleted, which the last check waits for; a plain pointer would
    // dangle there.
    QPointer<CQDlgRunResult> lpDialog = RunResultDialog::show(EmRun(run), nullptr, processed, 10, nFailed, szTarget, QString(),
                                                              [&nServiceCalls] { ++nServiceCalls; });
    QVERIFY(lpDialog);
    QVERIFY(lpDialog->isVisible());
    // The type of dialog follows the outcome: 10 of 10 with 3 failures gives the success dialog, 4
    // of 10 gives another type and the cast yields null.
    QCOMPARE(qobject_cast<CQDlgSuccess *>(lpDialog) != nullptr, processed == 10);
    QCOMPARE(lpDialog->findChild<QLabel *>("labelDetail")->text(), detail);
    QVERIFY(!lpDialog->findChild<QLabel *>("labelContent")->text().isEmpty());
    // Only a stopped creation offers the customer service.
    if (processed < 10)
        QCOMPARE(lpDialog->findChild<QPushButton *>("btnRight")->isVisible(), run == int(EmRun::CreateFiles));

    answerDialog(lpDialog, press);
    // The whole list is compared, so a second reveal fails the test as surely as a missing one;
    // for the closing buttons and Esc it must be empty.
    QCOMPARE(recorder.calls, revealed);
    QCOMPARE(nServiceCalls, serviceCalls);
    // The dialog releases itself once finished.
    QTRY_VERIFY(lpDialog.isNull());
}

void TestResultDialogs::nothingProcessedShowsNothing()
{
    RecordingFileRevealer recorder;
    // With 0 rows processed the outcome is Nothing, and show returns null instead of a dialog, so
    // callers must check the result before using it.
    QVERIFY(!RunResultDialog::show(EmRun::CreateFiles, nullptr, 0, 10, 0, "/tmp", QString(), {}));
    QVERIFY(recorder.calls.isEmpty());
}

void TestResultDialogs::busyWhileTheFolderIsShown_data()
{
    QTest::addColumn<int>("run");
    QTest::newRow("extract") << int(EmRun::ExtractNames);
    QTest::newRow("create") << int(EmRun::CreateFiles);
}

// A file manager may take seconds to answer, or never: the busy cursor shows
// the folder is on its way until the revealer has done trying, and goes then.
void TestResultDialogs::busyWhileTheFolderIsShown()
{
    QFETCH(int, run);
    RecordingFileRevealer recorder;
    // Holds back the revealer's report that it is done until settleAll is called, which gives the
    // test a moment in which the cursor can be seen busy.
    recorder.holdSettling = true;
    QPointer<CQDlgRunResult> lpDialog =
        RunResultDialog::show(EmRun(run), nullptr, 10, 10, 0, "/tmp/out/names.txt", QString(), {});
    QVERIFY(lpDialog);
    QVERIFY(!QGuiApplication::overrideCursor());
    answerDialog(lpDialog, "btnOpenFolder");
    QCOMPARE(recorder.calls.size(), 1);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    recorder.settleAll();
    // Override cursors form a stack in Qt, so this is null only if every cursor set was also
    // restored; one restore too few would leave the whole application looking busy.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestResultDialogs::settersFillTheForm()
{
    CQDlgFail dialog;
    QCOMPARE(dialog.size(), QSize(424, 288));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
    dialog.setShadowImage(":/theme_default/imgs/index/bg_extract_file_name_fail.png");
    // The #ui_shadow selector keeps the image on that one widget; a bare border-image rule would
    // be inherited by its children too.
    QCOMPARE(dialog.findChild<QWidget *>("ui_shadow")->styleSheet(),
             QString("#ui_shadow{border-image: url(:/theme_default/imgs/index/bg_extract_file_name_fail.png);}"));
    // Kept to show that setTitle fills only the headline label and leaves the window's own title
    // alone.
    const QString szWindowTitle = dialog.windowTitle();
    dialog.setTitle("Headline");
    QCOMPARE(dialog.findChild<QLabel *>("labelContent")->text(), QString("Headline"));
    QCOMPARE(dialog.windowTitle(), szWindowTitle);
    dialog.setContent("Detail");
    QCOMPARE(dialog.findChild<QLabel *>("labelDetail")->text(), QString("Detail"));
}

void TestResultDialogs::dragByTheSurface_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    QTest::newRow("left") << int(Qt::LeftButton) << true;
    QTest::newRow("right") << int(Qt::RightButton) << false;
}

void TestResultDialogs::dragByTheSurface()
{
    QFETCH(int, button);
    QFETCH(bool, moves);
    CQDlgSuccess dialog;
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Read after the window is exposed, since a window manager may place it elsewhere than the
    // requested 100, 100; the drag is measured from the real position.
    const QPoint start = dialog.pos();
    // The press lands on a child label, not on bare dialog surface, so the drag must work through
    // the children as well. From 100, 100 a left drag by 30, 20 ends at 130, 120.
    QWidget *lpHeadline = dialog.findChild<QLabel *>("labelContent");
    pressAndDrag(lpHeadline, Qt::MouseButton(button), lpHeadline->rect().center(), QPoint(30, 20));
    QCOMPARE(dialog.pos(), moves ? start + QPoint(30, 20) : start);
}

QTEST_MAIN(TestResultDialogs)
#include "tst_resultdialogs.moc"
