#include "CFileRevealer.h"
#include "CQDlgSuccess.h"
#include "CQDlgTipSimple.h"
#include "CQDlgRunResult.h"
#include "CWorkerProgress.h"
#include "OperParamStore.h"
#include "support/FakeOpener.h"
#include "support/FormTestSupport.h"
#include "support/Shots.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"
#include "support/XInput.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

// 打开导出文件夹 after an export, on a desktop where nothing can open a folder:
// no file manager answers on the bus and the desktop's opener is missing or
// fails. The window says that the folder could not be opened, and where it is.
class TestExportFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void folderNotOpenedIsSaid_data();
    void folderNotOpenedIsSaid();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    template <typename T> T *widget(const char *szName) const { return m_fixture->requiredWidget<T>(szName); }
    // The top-level widget of type T named szName that shows, null when none does.
    template <typename T> T *shown(const QString &szName = QString()) const;

    std::unique_ptr<CWindowFixture> m_fixture;
    FakeOpener m_opener;
};

void TestExportFolder::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    m_fixture = std::make_unique<CWindowFixture>();
    QVERIFY(m_fixture->showAt());
}

void TestExportFolder::cleanup()
{
    IFileRevealer::setCurrent(&m_fixture->revealer);
    // The tip and a result dialog left by a failed case.
    if (CQDlgTipSimple *lpTip = shown<CQDlgTipSimple>(QStringLiteral("folderNotShownTip")))
        lpTip->close();
    if (CQDlgRunResult *lpResult = shown<CQDlgRunResult>())
        lpResult->close();
    window()->clearAllFiles();
    QVERIFY(FormTest::problems().isEmpty());
}

template <typename T>
T *TestExportFolder::shown(const QString &szName) const
{
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        auto *lpShown = qobject_cast<T *>(lpWidget);
        if (lpShown && lpShown->isVisible() && (szName.isEmpty() || lpShown->objectName() == szName))
            return lpShown;
    }
    return nullptr;
}

void TestExportFolder::folderNotOpenedIsSaid_data()
{
    QTest::addColumn<int>("opener"); // its exit code, -1 for none installed
    QTest::newRow("no opener") << -1;
    QTest::newRow("opener fails") << 3;
}

void TestExportFolder::folderNotOpenedIsSaid()
{
    QFETCH(int, opener);
    QTemporaryDir stFiles, stOut;
    QVERIFY(stFiles.isValid() && stOut.isValid());
    const QString szFile = stFiles.filePath(QString::fromUtf8("会议记录.txt"));
    QVERIFY(TestFiles::write(szFile, "x"));
    widget<QPushButton>("btnPageExtractFileName")->click();
    QCOMPARE(operParamStore().businessType, BusinessExtractFile);
    WorkerTestSupport::resetTable(*operParamStore().currentTable());
    auto *lpName = widget<QLineEdit>("editExtractOutputFileName");
    // The last case's tip has just gone; the window takes the click's focus once
    // it knows whether it holds the keyboard.
    QTRY_VERIFY(XInput::holdsInputFocus(window()) == window()->isActiveWindow());
    QVERIFY(XInput::clickWidget(lpName));
    QTRY_VERIFY(lpName->hasFocus());
    QVERIFY(XInput::keyClick(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(XInput::typeText(QStringLiteral("names")));
    QTRY_COMPARE(lpName->text(), QStringLiteral("names"));
    m_fixture->pickerAnswers.enqueue({stOut.path()});
    // The picker opens on the click's release, which a wait for that release would outlast.
    auto *lpFolder = widget<QWidget>("divChangeExtractOutputDir");
    const QPoint stAt = lpFolder->mapToGlobal(lpFolder->rect().center());
    window()->activateWindow();
    QTRY_VERIFY(window()->isActiveWindow());
    QTRY_VERIFY(QApplication::widgetAt(stAt) && lpFolder->isAncestorOf(QApplication::widgetAt(stAt)));
    QVERIFY(XInput::click(stAt));
    QTRY_COMPARE(extractFileNameParam().exportDir, stOut.path());
    window()->addPaths({szFile}, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(!window()->parseProgress()->isRunning(), 30000);
    QTRY_COMPARE(window()->currentFileModel()->rowCount(), 1);

    QVERIFY(XInput::clickWidget(widget<QPushButton>("btnStartOperation")));
    CQDlgSuccess *lpDone = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((lpDone = shown<CQDlgSuccess>()), 30000);
    QTRY_VERIFY(!window()->operationProgress()->isRunning());

    // This desktop has no file manager on the bus, and an opener that cannot help.
    CFileRevealer revealer(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/velmo-test-bus"),
                                                         QStringLiteral("nowhere")),
                           opener < 0 ? QString() : m_opener.program(opener));
    IFileRevealer::setCurrent(&revealer);
    QVERIFY(XInput::clickWidget(lpDone->findChild<QPushButton *>("btnOpenFolder")));
    CQDlgTipSimple *lpTip = nullptr;
    const QString szTip = QStringLiteral("folderNotShownTip");
    QTRY_VERIFY((lpTip = shown<CQDlgTipSimple>(szTip)));
    const QString szFolder = QDir::toNativeSeparators(stOut.path());
    QCOMPARE(lpTip->findChild<QLabel *>("uiTip")->text(), QString::fromUtf8("无法打开文件夹：%1").arg(szFolder));
    // The busy cursor shown while the folder was on its way is gone with the answer.
    QTRY_VERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(m_opener.opened(), opener < 0 ? QStringList() : QStringList{stOut.path()});
    const QImage stShot = shownScreen(lpTip->frameGeometry().united(window()->frameGeometry()));
    QVERIFY(stShot.save(QDir(shotsDir(QStringLiteral("exportfolder"))).filePath(
        QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".png")));
}

VELMO_FORM_TEST_MAIN(TestExportFolder)
#include "tst_exportfolder_gui.moc"
