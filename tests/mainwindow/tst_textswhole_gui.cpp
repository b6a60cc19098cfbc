#include "CFileTable.h"
#include "CQFileTableView.h"
#include "CQFileTimeEdit.h"
#include "FileTableCells.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "support/BusinessTypeRows.h"
#include "support/CTestChildProcess.h"
#include "support/OwnXServer.h"
#include "support/PaintedCells.h"
#include "support/Shots.h"
#include "support/TaskTables.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"
#include "support/XInput.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QtTest>

// Every text of the window whole, on the screen as the program scales to it:
// the screen's own DPI (96, 120, 144, 192) and the size the window starts at,
// the smallest on a 1366 x 768 laptop included. Each screen is an X server of
// its own, started before the application object, so each row of the table
// runs this program again on its screen (VELMO_TEST_SCREEN, VELMO_TEST_DPI).
// Pictures go to build/screenshots/textswhole/ (or VELMO_SHOTS_DIR).
namespace {

bool onOwnScreen()
{
    return qEnvironmentVariableIsSet("VELMO_TEST_DPI");
}

QString screenSize()
{
    return qEnvironmentVariable("VELMO_TEST_SCREEN", QStringLiteral("1920x1080"));
}

QString screenName()
{
    return screenSize() + QStringLiteral("_%1dpi").arg(qEnvironmentVariableIntValue("VELMO_TEST_DPI"));
}

// The pixels a control needs for its text (and a check box's box), in its own font.
int neededWidth(const QWidget *lpWidget, const QString &szText)
{
    const QFontMetrics stMetrics(lpWidget->font());
    int nNeed = stMetrics.horizontalAdvance(szText);
    if (qobject_cast<const QCheckBox *>(lpWidget) || qobject_cast<const QRadioButton *>(lpWidget)) {
        const bool blCheck = qobject_cast<const QCheckBox *>(lpWidget);
        QStyle *lpStyle = lpWidget->style();
        nNeed += lpStyle->pixelMetric(blCheck ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth,
                                      nullptr, lpWidget)
                 + lpStyle->pixelMetric(blCheck ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing,
                                        nullptr, lpWidget);
    }
    return nNeed;
}

// The shown labels, buttons and boxes of the window whose one-line text is
// wider than the room they have, each as "name 'text' needs N of M".
QStringList cutTexts(const QWidget *lpWindow)
{
    QStringList stCut;
    const auto stWidgets = lpWindow->findChildren<QWidget *>();
    for (const QWidget *lpWidget : stWidgets) {
        if (!lpWidget->isVisible() || lpWidget->width() <= 0)
            continue;
        QString szText;
        int nRoom = lpWidget->contentsRect().width();
        if (const auto *lpLabel = qobject_cast<const QLabel *>(lpWidget)) {
            // Rich texts and wrapped labels lay out on lines of their own.
            if (lpLabel->wordWrap() || lpLabel->textFormat() == Qt::RichText
                || (lpLabel->textFormat() == Qt::AutoText && Qt::mightBeRichText(lpLabel->text())))
                continue;
            szText = lpLabel->text();
            nRoom -= 2 * lpLabel->margin() + qMax(0, lpLabel->indent());
        } else if (const auto *lpButton = qobject_cast<const QAbstractButton *>(lpWidget)) {
            szText = lpButton->text();
            szText.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        } else if (const auto *lpLine = qobject_cast<const QLineEdit *>(lpWidget);
                   lpLine && qobject_cast<const QAbstractSpinBox *>(lpLine->parentWidget())) {
            // A spin box's (a time's) text is its line edit's, which keeps its
            // text margins and two pixels each side clear, and scrolls a text
            // too long for the rest: the seconds go out of sight.
            szText = lpLine->text();
            nRoom -= lpLine->textMargins().left() + lpLine->textMargins().right() + 2 * 2;
        }
        szText = szText.trimmed();
        if (szText.isEmpty() || szText.contains(QLatin1Char('\n')))
            continue;
        const int nNeed = neededWidth(lpWidget, szText);
        if (nNeed > nRoom)
            stCut << QStringLiteral("%1 '%2' needs %3 of %4").arg(lpWidget->objectName(), szText).arg(nNeed).arg(nRoom);
    }
    return stCut;
}

// The cells of the shown table whose text is cut past reading: a long text
// may lose its middle but keeps at least two characters of its start and of
// its end; a name as short as a camera's (photo_000001.jpg) and a time show
// whole, the time its date and its clock.
QStringList unreadableCells(const CQFileTableView &stView, EmBusinessType emType)
{
    constexpr int kShortName = 16;
    QStringList stBad;
    const int nRows = qMin(stView.model()->rowCount(), 8);
    for (int r = 0; r < nRows; ++r) {
        for (int c = 0; c < FileTableLayout::statusColumn(emType); ++c) {
            const QString szFull = stView.model()->index(r, c).data().toString();
            const QString szShown = paintedText(stView, r, c);
            if (szFull.isEmpty() && szShown.isEmpty())
                continue;
            const int nCut = szShown.indexOf(QChar(0x2026));
            const bool blTime = FileTableCells::isTimeColumn(emType, c);
            const bool blBad = blTime ? nCut >= 0 || !szShown.contains(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d")))
                                      : nCut >= 0
                                            && (szFull.size() <= kShortName || nCut < 2 || szShown.size() - nCut - 1 < 2);
            if (blBad)
                stBad << QStringLiteral("row %1 column %2 '%3' shows '%4' in %5 pixels")
                             .arg(r)
                             .arg(c)
                             .arg(szFull, szShown)
                             .arg(stView.columnWidth(c));
        }
    }
    return stBad;
}

// The scroll areas of the window that show a scroll bar with nothing to
// scroll: a layout not yet settled (the page just switched), or one that
// asks for more room than it uses.
QStringList idleScrollBars(const QWidget *lpWindow)
{
    QStringList stIdle;
    const auto stAreas = lpWindow->findChildren<QAbstractScrollArea *>();
    for (const QAbstractScrollArea *lpArea : stAreas) {
        if (!lpArea->isVisible())
            continue;
        for (const QScrollBar *lpBar : {lpArea->horizontalScrollBar(), lpArea->verticalScrollBar()}) {
            const Qt::ScrollBarPolicy emPolicy = lpBar->orientation() == Qt::Horizontal
                                                     ? lpArea->horizontalScrollBarPolicy()
                                                     : lpArea->verticalScrollBarPolicy();
            if (emPolicy == Qt::ScrollBarAsNeeded && lpBar->isVisible() && lpBar->maximum() == lpBar->minimum())
                stIdle << lpArea->objectName();
        }
    }
    return stIdle;
}

// A picture of the window as it shows a task (and szWhat of it, a panel or an editor).
bool saveShot(QWidget &stWindow, EmBusinessType emType, const QByteArray &szWhat)
{
    return stWindow.grab().save(shotsDir(QStringLiteral("textswhole"))
                                + QStringLiteral("/%1_type%2%3.png")
                                      .arg(screenName())
                                      .arg(int(emType))
                                      .arg(szWhat.isEmpty() ? QString() : QLatin1Char('_') + QString::fromLatin1(szWhat)));
}

} // namespace

// The rows of the table: each runs this program on a screen of its own.
class TestTextsWhole : public QObject
{
    Q_OBJECT

private slots:
    void everyScreen_data();
    void everyScreen();
};

void TestTextsWhole::everyScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("dpi");
    QTest::newRow("96 DPI") << QStringLiteral("1920x1080") << 96;
    QTest::newRow("120 DPI") << QStringLiteral("1920x1080") << 120;
    QTest::newRow("144 DPI") << QStringLiteral("1920x1080") << 144;
    QTest::newRow("192 DPI") << QStringLiteral("3840x2160") << 192;
    // The window starts at its smallest, 1020 x 574.
    QTest::newRow("96 DPI, 1366x768") << QStringLiteral("1366x768") << 96;
}

void TestTextsWhole::everyScreen()
{
    QFETCH(QString, screen);
    QFETCH(int, dpi);
    CTestChildProcess stRun;
    QProcessEnvironment stEnvironment = QProcessEnvironment::systemEnvironment();
    stEnvironment.insert(QStringLiteral("VELMO_TEST_SCREEN"), screen);
    stEnvironment.insert(QStringLiteral("VELMO_TEST_DPI"), QString::number(dpi));
    stRun.setProcessEnvironment(stEnvironment);
    stRun.setProcessChannelMode(QProcess::ForwardedChannels);
    stRun.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-nocrashhandler")});
    QVERIFY(stRun.waitForStarted());
    QVERIFY(stRun.waitForFinished(-1));
    QCOMPARE(stRun.exitStatus(), QProcess::NormalExit);
    QCOMPARE(stRun.exitCode(), 0);
}

// On one screen: the window as the program starts it there.
class TestTextsOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyTaskReachable();
    void textsWhole_data();
    void textsWhole();

private:
    std::unique_ptr<CWindowFixture> m_fixture;
    QTemporaryDir m_files;
};

void TestTextsOnScreen::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    const QScreen *lpScreen = QGuiApplication::primaryScreen();
    m_fixture = std::make_unique<CWindowFixture>();
    QTRY_VERIFY(m_fixture->window()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->window()));
    qInfo("screen %s: %dx%d logical, font DPI %.1f, scale %.4f, window %dx%d", qPrintable(screenName()),
          lpScreen->size().width(), lpScreen->size().height(), lpScreen->logicalDotsPerInch(),
          lpScreen->devicePixelRatio(), m_fixture->window()->width(), m_fixture->window()->height());
    // Names long enough to be cut in the narrow window, in a folder of a long name.
    QVERIFY(m_files.isValid());
    QDir stDir(m_files.path());
    const QString szFolder = QStringLiteral("年度照片与会议记录的归档文件夹_2024");
    QVERIFY(stDir.mkdir(szFolder));
    QVERIFY(stDir.cd(szFolder));
    const QStringList stNames{QStringLiteral("photo_000001.jpg"), QStringLiteral("年度总结报告_最终版本_第三次修改.docx"),
                              QStringLiteral("IMG_20240315_093512_HDR_panorama_edit.jpeg")};
    for (const QString &szName : stNames) {
        QFile stFile(stDir.filePath(szName));
        QVERIFY(stFile.open(QIODevice::WriteOnly));
    }
    for (const EmBusinessType emType : kBusinessTypes) {
        WorkerTestSupport::resetTable(*operParamStore().table(emType));
        for (const QString &szName : stNames)
            WorkerTestSupport::listEntry(*operParamStore().table(emType), stDir.filePath(szName), szName);
    }
}

void TestTextsOnScreen::cleanupTestCase()
{
    m_fixture.reset();
}

// Each of the seven tasks shows in the list at its left, or the list scrolls to it.
void TestTextsOnScreen::everyTaskReachable()
{
    auto *lpList = m_fixture->requiredWidget<QScrollArea>("divPageSwitch");
    QTRY_VERIFY(lpList->isVisible());
    const QRect stShown = lpList->viewport()->rect();
    QScrollBar *lpScroll = lpList->verticalScrollBar();
    for (const char *szButton : {"btnPageFileRename", "btnPageDirRename", "btnPageChangeFileAttr", "btnPageChangeDirAttr",
                                 "btnPageExtractFileName", "btnPageExtractDirName", "btnPageCreateFile"}) {
        auto *lpButton = m_fixture->requiredWidget<QPushButton>(szButton);
        const QRect stAt(lpButton->mapTo(lpList->viewport(), QPoint(0, 0)), lpButton->size());
        const bool blShown = stShown.contains(stAt);
        const bool blScrolls = lpScroll->isVisible() && lpScroll->width() > 0
                               && stAt.bottom() - stShown.bottom() <= lpScroll->maximum() - lpScroll->value()
                               && stShown.top() - stAt.top() <= lpScroll->value() - lpScroll->minimum();
        QVERIFY2(blShown || blScrolls, szButton);
        QVERIFY2(lpButton->width() >= neededWidth(lpButton, lpButton->text()), szButton);
    }
}

void TestTextsOnScreen::textsWhole_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("pageButton");
    QTest::addColumn<QByteArray>("view");
    // The buttons that switch the task's rule panels, each panel checked.
    QTest::addColumn<QByteArrayList>("panels");
    // The column whose time a click opens in an editor (-1: none).
    QTest::addColumn<int>("editedTime");
    const QByteArrayList stRename{"btnRenameSettingReplace", "btnRenameSettingInsert", "btnRenameSettingDelete",
                                  "btnRenameSettingCustom", "btnRenameSettingImport"};
    QTest::newRow("1 rename files") << 1 << QByteArray("btnPageFileRename") << QByteArray("renameFileView")
                                    << stRename << -1;
    QTest::newRow("2 rename folders") << 2 << QByteArray("btnPageDirRename") << QByteArray("renameDirView") << stRename
                                      << -1;
    QTest::newRow("3 file times") << 3 << QByteArray("btnPageChangeFileAttr") << QByteArray("changeFileAttrView")
                                  << QByteArrayList() << int(FileTableLayout::Time::Modified);
    QTest::newRow("4 folder times") << 4 << QByteArray("btnPageChangeDirAttr") << QByteArray("changeDirAttrView")
                                    << QByteArrayList() << int(FileTableLayout::Time::Created);
    QTest::newRow("5 extract file names") << 5 << QByteArray("btnPageExtractFileName")
                                          << QByteArray("extractFileNameView") << QByteArrayList() << -1;
    QTest::newRow("6 extract folder names") << 6 << QByteArray("btnPageExtractDirName")
                                            << QByteArray("extractDirNameView") << QByteArrayList() << -1;
    QTest::newRow("7 create files") << 7 << QByteArray("btnPageCreateFile") << QByteArray("createFileView")
                                    << QByteArrayList{"btnCreateFileSettingImport", "btnCreateFileSettingCustom"} << -1;
}

// Each task as the user switches to it, and each of its rule panels: every
// label, button and box shows its text whole, and the table's names can be read.
void TestTextsOnScreen::textsWhole()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(QByteArray, pageButton);
    QFETCH(QByteArray, view);
    QFETCH(QByteArrayList, panels);
    QFETCH(int, editedTime);
    CFramelessWindow *lpWindow = m_fixture->window();
    // The creation table lists the files its rules would make in a folder.
    CQFileTableView *lpView = showTaskTable(*m_fixture, type, pageButton.constData(), view.constData(), m_files.path());
    QVERIFY(lpView);
    // The task's own button shows in the task list, scrolled to it where the window is short.
    auto *lpList = m_fixture->requiredWidget<QScrollArea>("divPageSwitch");
    auto *lpPage = m_fixture->requiredWidget<QWidget>(pageButton.constData());
    const auto pageInSight = [lpList, lpPage] {
        const int nTop = lpPage->mapTo(lpList->viewport(), QPoint(0, 0)).y();
        return nTop >= 0 && nTop + lpPage->height() <= lpList->viewport()->height();
    };
    QTRY_VERIFY(pageInSight());
    if (panels.isEmpty())
        panels << QByteArray();
    QStringList stProblems;
    for (const QByteArray &stPanel : panels) {
        QString szWhere = QString::fromLatin1(pageButton);
        if (!stPanel.isEmpty()) {
            auto *lpPanel = m_fixture->requiredWidget<QAbstractButton>(stPanel.constData());
            lpPanel->click();
            QTRY_VERIFY(lpPanel->isChecked());
            szWhere = QString::fromLatin1(stPanel);
        }
        // Laid out for what shows now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTRY_COMPARE(lpView->horizontalHeader()->length(), lpView->viewport()->width());
        QTRY_VERIFY2(idleScrollBars(lpWindow).isEmpty(), qPrintable(idleScrollBars(lpWindow).join(QLatin1Char(' '))));
        QVERIFY(saveShot(*lpWindow, type, stPanel));
        for (const QString &szCut : cutTexts(lpWindow))
            stProblems << szWhere + QStringLiteral(": ") + szCut;
    }
    // The editor a click on a time opens shows the date and the clock whole.
    if (editedTime >= 0) {
        const QRect stCell = lpView->visualRect(lpView->model()->index(0, editedTime));
        QVERIFY(XInput::click(lpView->viewport()->mapToGlobal(stCell.center())));
        QPointer<CQFileTimeEdit> lpEditor;
        QTRY_VERIFY((lpEditor = lpView->viewport()->findChild<CQFileTimeEdit *>()) && lpEditor->isVisible());
        QTRY_VERIFY(lpEditor->dateTimeEdit()->hasFocus());
        QVERIFY(saveShot(*lpWindow, type, "timeEdit"));
        for (const QString &szCut : cutTexts(lpEditor))
            stProblems << QStringLiteral("time editor: ") + szCut;
        QVERIFY(XInput::keyClick(Qt::Key_Escape));
        QTRY_VERIFY(!lpEditor);
    }
    stProblems << unreadableCells(*lpView, type);
    stProblems.removeDuplicates();
    QVERIFY2(stProblems.isEmpty(), qPrintable(QStringLiteral("\n") + stProblems.join(QLatin1Char('\n'))));
}

int main(int argc, char *argv[])
{
    if (!onOwnScreen()) {
        QCoreApplication app(argc, argv);
        TestTextsWhole tc;
        QTEST_SET_MAIN_SOURCE_PATH
        return QTest::qExec(&tc, argc, argv);
    }
    return runOnOwnXServer(argc, argv, {screenSize() + QStringLiteral("x24"), qEnvironmentVariableIntValue("VELMO_TEST_DPI")},
                           [&] {
                               TestTextsOnScreen tc;
                               QTEST_SET_MAIN_SOURCE_PATH
                               return QTest::qExec(&tc, argc, argv);
                           });
}

#include "tst_textswhole_gui.moc"
