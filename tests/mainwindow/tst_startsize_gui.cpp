#include "CFileTable.h"
#include "CQFileTableView.h"
#include "CQWindowAdaptor.h"
#include "FileTableWidths.h"
#include "OperParamStore.h"
#include "ScreenScaling.h"
#include "support/BusinessTypeRows.h"
#include "support/FormTestSupport.h"
#include "support/OwnXServer.h"
#include "support/Shots.h"
#include "support/TaskTables.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

// The window as the program starts it on the screen it finds: its own start
// size and the screen's own DPI (no pinned font DPI, no placed geometry). The
// screen is an X server of the test's own, 1920 x 1080 unless
// VELMO_TEST_SCREEN names another, at Xvfb's DPI unless VELMO_TEST_DPI names
// one (CTest runs it at 1600 x 1000 and at 96 DPI too). Every
// file table shows all its columns without a horizontal scroll bar. Pictures
// go to build/screenshots/startsize/ (or VELMO_SHOTS_DIR).
namespace {
QString screenSize()
{
    return qEnvironmentVariable("VELMO_TEST_SCREEN", QStringLiteral("1920x1080"));
}

// The screen's DPI when CTest names one (a desktop that reports 96), else Xvfb's own.
int screenDpi()
{
    return qEnvironmentVariableIntValue("VELMO_TEST_DPI");
}
} // namespace

class TestStartSize : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startsAtItsOwnSize();
    void everyColumnShows_data();
    void everyColumnShows();

private:
    std::unique_ptr<CWindowFixture> m_fixture;
    QTemporaryDir m_files;
    QString m_szScreen;
};

void TestStartSize::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    const QScreen *lpScreen = QGuiApplication::primaryScreen();
    m_szScreen = screenSize() + (screenDpi() > 0 ? QStringLiteral("_%1dpi").arg(screenDpi()) : QString());
    // Without Xft.dpi the density comes from the screen's size in millimetres
    // (Xvfb: 100 DPI, a factor of 1.04; 96 DPI in whole millimetres, 1.0012):
    // the program rounds the factor to a quarter, 1 here, so pictures stay
    // sharp and nothing is left undrawn.
    qInfo("screen %s, %dx%d logical, DPI %.1f, device pixel ratio %.4f", qPrintable(m_szScreen),
          lpScreen->size().width(), lpScreen->size().height(), lpScreen->logicalDotsPerInch(),
          lpScreen->devicePixelRatio());
    QCOMPARE(lpScreen->devicePixelRatio(), desktopScaleFactor(screenDpi() > 0 ? screenDpi() : 100));
    // Text is drawn inside that factor, at the design's 96.
    QCOMPARE(lpScreen->logicalDotsPerInch(), 96.0);
    // The window shows itself once its interface is ready, where it placed itself.
    m_fixture = std::make_unique<CWindowFixture>();
    QTRY_VERIFY(m_fixture->window()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->window()));
    // A few rows in each table, listed once the window runs, so the lists show
    // rather than their empty pages.
    QVERIFY(m_files.isValid());
    for (const char *szName : {"会议记录.docx", "IMG_0001.jpg", "年度总结报告.pdf"}) {
        QFile stFile(m_files.filePath(QString::fromUtf8(szName)));
        QVERIFY(stFile.open(QIODevice::WriteOnly));
    }
    for (const EmBusinessType emType : kBusinessTypes) {
        WorkerTestSupport::resetTable(*operParamStore().table(emType));
        for (const char *szName : {"会议记录.docx", "IMG_0001.jpg", "年度总结报告.pdf"})
            WorkerTestSupport::listEntry(*operParamStore().table(emType), m_files.filePath(QString::fromUtf8(szName)),
                                         QString::fromUtf8(szName));
    }
}

void TestStartSize::cleanupTestCase()
{
    m_fixture.reset();
}

// The size the window picks for the screen: in proportion to the design
// size, centred on the available area.
void TestStartSize::startsAtItsOwnSize()
{
    CFramelessWindow *lpWindow = m_fixture->window();
    const QRect stExpected = CQWindowAdaptor::adaptedGeometry(QSize(1304, 820), lpWindow->screen()->availableGeometry(),
                                                              QSize(1920, 1080), QSize(1020, 574), false);
    QTRY_COMPARE(lpWindow->geometry(), stExpected);
    qInfo("window %dx%d", lpWindow->width(), lpWindow->height());
}

void TestStartSize::everyColumnShows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("pageButton");
    QTest::addColumn<QByteArray>("view");
    QTest::newRow("1 rename files") << 1 << QByteArray("btnPageFileRename") << QByteArray("renameFileView");
    QTest::newRow("2 rename folders") << 2 << QByteArray("btnPageDirRename") << QByteArray("renameDirView");
    QTest::newRow("3 file times") << 3 << QByteArray("btnPageChangeFileAttr") << QByteArray("changeFileAttrView");
    QTest::newRow("4 folder times") << 4 << QByteArray("btnPageChangeDirAttr") << QByteArray("changeDirAttrView");
    QTest::newRow("5 extract file names") << 5 << QByteArray("btnPageExtractFileName")
                                          << QByteArray("extractFileNameView");
    QTest::newRow("6 extract folder names") << 6 << QByteArray("btnPageExtractDirName")
                                            << QByteArray("extractDirNameView");
    QTest::newRow("7 create files") << 7 << QByteArray("btnPageCreateFile") << QByteArray("createFileView");
}

// Each table, shown as the user switches to it, fits its view: every column,
// the status and the operation controls included, lies inside the viewport.
void TestStartSize::everyColumnShows()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(QByteArray, pageButton);
    QFETCH(QByteArray, view);
    CFramelessWindow *lpWindow = m_fixture->window();
    // The creation table lists the files its rules would make in a folder.
    CQFileTableView *lpView = showTaskTable(*m_fixture, type, pageButton.constData(), view.constData(), m_files.path());
    QVERIFY(lpView);
    QHeaderView *lpHeader = lpView->horizontalHeader();
    QTRY_COMPARE(lpHeader->length(), lpView->viewport()->width());
    QTRY_COMPARE(lpView->horizontalScrollBar()->maximum(), 0);
    const QPixmap stShot = lpWindow->grab();
    QVERIFY(stShot.save(shotsDir(QStringLiteral("startsize")) + QStringLiteral("/%1_type%2.png").arg(m_szScreen).arg(int(type))));
    const int nLast = lpHeader->count() - 1;
    for (int c = 0; c <= nLast; ++c) {
        const int nRight = lpHeader->sectionViewportPosition(c) + lpHeader->sectionSize(c);
        QVERIFY2(lpHeader->sectionViewportPosition(c) >= 0 && nRight <= lpView->viewport()->width(),
                 qPrintable(QStringLiteral("column %1 spans %2..%3 of %4")
                                .arg(c)
                                .arg(lpHeader->sectionViewportPosition(c))
                                .arg(nRight)
                                .arg(lpView->viewport()->width())));
    }
    QVERIFY(lpHeader->sectionSize(nLast) >= FileTableWidths::operationWidth(type));
}

int main(int argc, char *argv[])
{
    return runOnOwnXServer(argc, argv, {screenSize() + QStringLiteral("x24"), screenDpi()}, [&] {
        TestStartSize tc;
        QTEST_SET_MAIN_SOURCE_PATH
        return QTest::qExec(&tc, argc, argv);
    });
}

#include "tst_startsize_gui.moc"
