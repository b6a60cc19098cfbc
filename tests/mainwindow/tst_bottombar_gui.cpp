#include "CWorkerProgress.h"
#include "OperParamStore.h"
#include "OutputFolderText.h"
#include "support/ComboChoice.h"
#include "support/DesktopWindow.h"
#include "support/OwnXServer.h"
#include "support/Shots.h"
#include "support/WindowFixture.h"
#include "support/TestFiles.h"
#include "support/WindowDrag.h"
#include "support/XInput.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

// The bar under the file list on a small laptop's screen (1366 x 768 at 96
// DPI, with a window manager), where the window starts at its smallest: with
// 另存至 and 移动至 every control of the bar shows whole, without a scroll
// bar; the output folder's field gives way, showing the folder cut short, and
// the open-folder button at its end takes a click through X.
// Pictures go to build/screenshots/bottombar/ (or VELMO_SHOTS_DIR).
class TestBottomBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyControlShows_data();
    void everyControlShows();
    void fieldFollowsTheWindowWidth();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    // lpWidget's rectangle in the window's coordinates.
    QRect inWindow(const QWidget *lpWidget) const;
    // Chooses item nMode of 保存方式 and, unless it is chosen, the output folder,
    // as a user does: clicks through X and the picker's answer.
    void chooseModeAndFolder(int nMode);
    QLabel *field() const { return m_fixture->requiredWidget<QLabel>("labelSaveToDir"); }
    // The field's text is the folder cut to the field's width.
    void verifyFieldFits() const;

    std::unique_ptr<CWindowFixture> m_fixture;
    QTemporaryDir m_files;
    QString m_szOut; // an output folder with a long path
};

QRect TestBottomBar::inWindow(const QWidget *lpWidget) const
{
    return QRect(lpWidget->mapTo(window(), QPoint(0, 0)), lpWidget->size());
}

void TestBottomBar::initTestCase()
{
    const QString szNotStarted = DesktopWindow::start(m_fixture);
    QVERIFY2(szNotStarted.isEmpty(), qPrintable(szNotStarted));
    // The start size of this screen is the window's smallest.
    QTRY_COMPARE(window()->size(), window()->minimumSize());
    qInfo("window %dx%d", window()->width(), window()->height());
    QVERIFY(m_files.isValid());
    m_szOut = m_files.filePath(QString::fromUtf8("整理后的文件/二〇二四年度项目资料/第三季度会议记录与照片"));
    QVERIFY(QDir().mkpath(m_szOut));
    QStringList stPaths;
    for (const char *szName : {"会议记录.docx", "IMG_0001.jpg"}) {
        stPaths << m_files.filePath(QString::fromUtf8(szName));
        QVERIFY(TestFiles::write(stPaths.last(), szName));
    }
    window()->addPaths(stPaths, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(!window()->parseProgress()->isRunning(), 30000);
    QTRY_COMPARE(window()->currentFileModel()->rowCount(), 2);
}

void TestBottomBar::cleanupTestCase()
{
    DesktopWindow::end(m_fixture);
}

void TestBottomBar::everyControlShows_data()
{
    QTest::addColumn<int>("mode"); // the item of 保存方式
    QTest::addColumn<QString>("shot");
    QTest::newRow("另存至") << 2 << "save_to";
    QTest::newRow("移动至") << 1 << "move_to";
}

void TestBottomBar::everyControlShows()
{
    QFETCH(int, mode);
    QFETCH(QString, shot);
    chooseModeAndFolder(mode);
    if (QTest::currentTestFailed())
        return;

    auto *lpBar = m_fixture->requiredWidget<QScrollArea>("divFileInfoListBottom");
    QTRY_VERIFY(!lpBar->horizontalScrollBar()->isVisible());
    QCOMPARE(lpBar->horizontalScrollBar()->maximum(), 0);
    const QRect stShown = inWindow(lpBar->viewport()) & window()->rect();
    for (const char *szName :
         {"label_56", "comboSaveAsTypeSwitch", "divChangeSaveToDir", "labelSaveToDir", "labelSaveToDir_2",
          "btnOpenSaveToDir"}) {
        const QWidget *lpControl = m_fixture->requiredWidget<QWidget>(szName);
        QVERIFY2(lpControl->isVisible(), szName);
        const QRect stRect = inWindow(lpControl);
        QVERIFY2(stShown.contains(stRect),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5, the bar shows %6..%7")
                                .arg(szName)
                                .arg(stRect.x())
                                .arg(stRect.y())
                                .arg(stRect.width())
                                .arg(stRect.height())
                                .arg(stShown.left())
                                .arg(stShown.right())));
    }
    verifyFieldFits();
    const QImage stShot = shownScreen(window()->frameGeometry());
    QVERIFY(!stShot.isNull());
    QVERIFY(stShot.save(QDir(shotsDir(QStringLiteral("bottombar"))).filePath(shot + QStringLiteral(".png"))));

    // The button at the bar's end opens the folder.
    m_fixture->revealer.calls.clear();
    QVERIFY(XInput::clickWidget(m_fixture->requiredWidget<QPushButton>("btnOpenSaveToDir")));
    QTRY_COMPARE(m_fixture->revealer.calls, QStringList{QStringLiteral("open:") + field()->toolTip()});
}

void TestBottomBar::fieldFollowsTheWindowWidth()
{
    // The field takes the room a wider window gives and gives it back, its
    // text cut again each time.
    chooseModeAndFolder(2);
    if (QTest::currentTestFailed())
        return;
    const QString szNarrow = field()->text();
    const QRect stStart = window()->geometry();
    QVERIFY(dragWindowCornerTo(window(), stStart.bottomRight() + QPoint(121, 1)));
    QTRY_COMPARE(field()->width(), field()->maximumWidth());
    verifyFieldFits();
    QVERIFY2(field()->text().size() > szNarrow.size(), qPrintable(field()->text()));
    QVERIFY(dragWindowCornerTo(window(), stStart.bottomRight() + QPoint(1, 1)));
    QTRY_COMPARE(window()->size(), window()->minimumSize());
    QTRY_COMPARE(field()->text(), szNarrow);
    verifyFieldFits();
    QVERIFY(!m_fixture->requiredWidget<QScrollArea>("divFileInfoListBottom")->horizontalScrollBar()->isVisible());
}

void TestBottomBar::chooseModeAndFolder(int nMode)
{
    QVERIFY(XInput::chooseItem(m_fixture->requiredWidget<QComboBox>("comboSaveAsTypeSwitch"), nMode));
    auto *lpChooser = m_fixture->requiredWidget<QWidget>("divChangeSaveToDir");
    QTRY_VERIFY(lpChooser->isVisible());
    const QString szShownOut = OutputFolderText::shownText(OutputFolderText::runFolder(m_szOut));
    if (field()->toolTip() != szShownOut) {
        m_fixture->pickerAnswers.enqueue({m_szOut});
        QVERIFY(XInput::clickWidget(lpChooser));
        QTRY_COMPARE(field()->toolTip(), szShownOut);
    }
}

void TestBottomBar::verifyFieldFits() const
{
    // Cut short in the middle, keeping the folder's own name; the whole path as its tip.
    const QString szText = field()->text();
    QVERIFY2(szText.contains(QChar(0x2026)) && szText.size() > 4, qPrintable(szText));
    QVERIFY2(szText.endsWith(field()->toolTip().right(2)), qPrintable(szText));
    QVERIFY(field()->fontMetrics().horizontalAdvance(szText) <= field()->contentsRect().width());
}

int main(int argc, char *argv[])
{
    return runOnOwnXServer(argc, argv, {QStringLiteral("1366x768x24"), 96, true}, [&] {
        TestBottomBar tc;
        QTEST_SET_MAIN_SOURCE_PATH
        return QTest::qExec(&tc, argc, argv);
    });
}

#include "tst_bottombar_gui.moc"
