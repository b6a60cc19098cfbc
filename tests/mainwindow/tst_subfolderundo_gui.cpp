#include "CQToast.h"
#include "CWorkerProgress.h"
#include "FileInfoOperator.h"
#include "FileSystem.h"
#include "IFileSystem.h"
#include "OperParamStore.h"
#include "WinError.h"
#include "support/CFakeFileSystem.h"
#include "support/CNoBirthTimeFileSystem.h"
#include "support/CReusedInodeFileSystem.h"
#include "support/ComboChoice.h"
#include "support/FormTestSupport.h"
#include "support/Shots.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"
#include "support/XInput.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <memory>

// The automatic sub-folder of 另存至 and 移动至 as a user meets it: files
// listed, the mode and the output folder chosen, the run started and undone,
// each by a click through the X server on the window at the size it picks. The
// run makes the sub-folder, so its undo takes it away again once empty.
class TestSubFolderUndo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void subFolderGoesWithTheUndo_data();
    void subFolderGoesWithTheUndo();
    void missingDesktopGoesWithTheUndo_data();
    void missingDesktopGoesWithTheUndo();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    // Clicks the middle of a widget through X.
    static bool clickOn(const QWidget *lpWidget);
    // Clicks 撤销 and the confirmation's 确定, then waits until the undo has ended.
    void undoByClicks();
    // Writes two files into stFolder, lists them into stPaths and chooses the
    // item nMode of the save-as combo box.
    void listTwoFiles(const QTemporaryDir &stFolder, int nMode, QStringList &stPaths);
    // The two files listed are back as they were.
    static void verifyFilesBack(const QStringList &stPaths);
    // Clicks 开始处理 and waits until the run has ended.
    void runByClick();
    // Chooses szFolder as the output folder through its chooser.
    void chooseOutputFolder(const QString &szFolder);

    std::unique_ptr<CWindowFixture> m_fixture;
};

bool TestSubFolderUndo::clickOn(const QWidget *lpWidget)
{
    return XInput::click(lpWidget->mapToGlobal(lpWidget->rect().center()));
}

void TestSubFolderUndo::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    operParamStore().businessType = BusinessRenameFile;
    m_fixture = std::make_unique<CWindowFixture>();
    // Where and how large the window itself chooses.
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void TestSubFolderUndo::cleanupTestCase()
{
    m_fixture.reset();
    QVERIFY(FormTest::problems().isEmpty());
}

void TestSubFolderUndo::init()
{
    for (const EmBusinessType nType : kBusinessTypes)
        WorkerTestSupport::resetTable(*operParamStore().table(nType));
}

void TestSubFolderUndo::undoByClicks()
{
    auto *lpUndo = m_fixture->widget<QPushButton>(QStringLiteral("btnUndo"));
    QTRY_VERIFY(lpUndo->isEnabled());
    // The confirmation runs its own loop: it is answered from a timer in that loop.
    bool blConfirmed = false;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&]() {
        QWidget *lpModal = QApplication::activeModalWidget();
        auto *lpOk = lpModal ? lpModal->findChild<QPushButton *>(QStringLiteral("btnOK")) : nullptr;
        // Qt calls the question visible as soon as it asks for it; a click reaches
        // it only once the server has mapped and drawn it.
        if (!lpOk || !lpOk->isVisible() || !lpModal->windowHandle() || !lpModal->windowHandle()->isExposed())
            return;
        watch.stop();
        blConfirmed = clickOn(lpOk);
    });
    watch.start();
    // The undo's own end, which also orders all it did before what the test does
    // next (a stand-in file system may go away right after).
    WorkerTestSupport::CWorkerSignal stFinished(window()->fileOperator(), &FileInfoOperator::undoFinished);
    QVERIFY(clickOn(lpUndo));
    QTRY_VERIFY(blConfirmed);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(stFinished.waitFor(1, 30000));
    QTRY_VERIFY_WITH_TIMEOUT(!window()->operationProgress()->isRunning(), 30000);
    QTRY_VERIFY(renameFileParam().undoStack.isEmpty());
}

void TestSubFolderUndo::listTwoFiles(const QTemporaryDir &stFolder, int nMode, QStringList &stPaths)
{
    stPaths = QStringList{stFolder.filePath(QStringLiteral("会议记录.txt")), stFolder.filePath(QStringLiteral("b.txt"))};
    for (const QString &szPath : qAsConst(stPaths))
        QVERIFY(TestFiles::write(szPath, QFileInfo(szPath).fileName().toUtf8()));
    window()->addPaths(stPaths, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(!window()->parseProgress()->isRunning(), 30000);
    QTRY_COMPARE(window()->currentFileModel()->rowCount(), 2);
    QVERIFY(XInput::chooseItem(m_fixture->widget<QComboBox>(QStringLiteral("comboSaveAsTypeSwitch")), nMode));
}

void TestSubFolderUndo::verifyFilesBack(const QStringList &stPaths)
{
    QCOMPARE(TestFiles::read(stPaths.at(0)), QByteArray("会议记录.txt"));
    QCOMPARE(TestFiles::read(stPaths.at(1)), QByteArray("b.txt"));
}

void TestSubFolderUndo::runByClick()
{
    QVERIFY(clickOn(m_fixture->widget<QPushButton>(QStringLiteral("btnStartOperation"))));
    QTRY_VERIFY(window()->operationProgress()->isRunning() || !renameFileParam().undoStack.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!window()->operationProgress()->isRunning(), 30000);
}

void TestSubFolderUndo::chooseOutputFolder(const QString &szFolder)
{
    m_fixture->pickerAnswers.enqueue({szFolder});
    auto *lpChooser = m_fixture->widget<QWidget>(QStringLiteral("divChangeSaveToDir"));
    QTRY_VERIFY(lpChooser->isVisible());
    QVERIFY(clickOn(lpChooser));
    QTRY_COMPARE(renameFileParam().saveToDir, szFolder);
}

void TestSubFolderUndo::subFolderGoesWithTheUndo_data()
{
    QTest::addColumn<int>("mode"); // the item of the save-as combo box
    QTest::addColumn<bool>("copy");
    // The disk keeps marks on folders or creation times (else as FAT through FUSE).
    QTest::addColumn<bool>("provable");
    QTest::newRow("另存至") << 2 << true << true;
    QTest::newRow("移动至") << 1 << false << true;
    QTest::newRow("另存至, neither marks nor creation times") << 2 << true << false;
}

void TestSubFolderUndo::subFolderGoesWithTheUndo()
{
    QFETCH(int, mode);
    QFETCH(bool, copy);
    QFETCH(bool, provable);
    // Where nothing tells the emptied sub-folder from one the user made again
    // there once the run has ended, the undo leaves it and the window says so.
    std::unique_ptr<CNoBirthTimeFileSystem> noBirthTimes(provable ? nullptr : new CNoBirthTimeFileSystem(false));
    std::unique_ptr<CFakeFileSystem> noMarks(provable ? nullptr : new CFakeFileSystem(noBirthTimes.get()));
    if (noMarks)
        noMarks->failWith(QStringLiteral("markHeldDir"), QString(), WinError::NotSupported);
    QTemporaryDir files, out;
    operParamStore().autoCreateDir = true;
    QStringList stPaths;
    listTwoFiles(files, mode, stPaths);
    if (QTest::currentTestFailed())
        return;
    chooseOutputFolder(out.path());
    if (QTest::currentTestFailed())
        return;

    runByClick();
    const QString szSub = QDir(out.path()).filePath(QCoreApplication::translate("CFramelessWindow", "Tolvane"));
    // Under the new names the rules gave them.
    QCOMPARE(QDir(szSub).entryList(QDir::Files).size(), 2);
    QCOMPARE(QFileInfo::exists(stPaths.at(0)), copy);

    undoByClicks();
    verifyFilesBack(stPaths);
    QStringList stToast;
    for (const CQToast *lpToast : window()->findChildren<CQToast *>()) {
        for (const QLabel *lpLabel : lpToast->findChildren<QLabel *>())
            stToast << lpLabel->text();
    }
    QCOMPARE(stToast.contains(QStringLiteral("1个空的输出文件夹已保留：无法确认是本次处理新建的")), !provable);
    if (!provable) {
        const QImage stShot = shownScreen(window()->frameGeometry());
        QVERIFY(stShot.save(QDir(shotsDir(QStringLiteral("undokept"))).filePath(QStringLiteral("folder_kept.png"))));
    }
    QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), provable ? 0 : 1);
    QVERIFY(!QFileInfo::exists(szSub) || QDir(szSub).isEmpty());
}

void TestSubFolderUndo::missingDesktopGoesWithTheUndo_data()
{
    QTest::addColumn<int>("mode"); // the item of the save-as combo box
    QTest::addColumn<bool>("copy");
    // The user removes both folders after the run and makes them again (rm -r
    // ~/Desktop; mkdir -p ~/Desktop/Tolvane), where the freed inodes come back
    // and no creation time tells the folders apart.
    QTest::addColumn<bool>("madeAgain");
    QTest::newRow("另存至") << 2 << true << false;
    QTest::newRow("移动至") << 1 << false << false;
    QTest::newRow("另存至, both made again by the user") << 2 << true << true;
}

void TestSubFolderUndo::missingDesktopGoesWithTheUndo()
{
    // The output folder the program starts with is ~/Desktop, which a new home
    // may not have: the run makes it and the sub-folder in it, and the undo takes
    // both away again, but never the user's own made again in their place.
    QFETCH(int, mode);
    QFETCH(bool, copy);
    QFETCH(bool, madeAgain);
    std::unique_ptr<CReusedInodeFileSystem> fs(madeAgain ? new CReusedInodeFileSystem : nullptr);
    const QString szDesktop = m_fixture->home() + QStringLiteral("/Desktop");
    QVERIFY(!QFileInfo::exists(szDesktop));
    const auto cleanup = qScopeGuard([&]() { QDir(szDesktop).removeRecursively(); });
    {
        // As at the first start (the test before chose another folder).
        OperParam &stRec = renameFileParam();
        const CRecordLock locker(stRec);
        stRec.saveToDir = szDesktop;
    }
    QTemporaryDir files;
    operParamStore().autoCreateDir = true;
    QStringList stPaths;
    listTwoFiles(files, mode, stPaths);
    if (QTest::currentTestFailed())
        return;
    runByClick();
    const QString szSub = QDir(szDesktop).filePath(QCoreApplication::translate("CFramelessWindow", "Tolvane"));
    QCOMPARE(QDir(szSub).entryList(QDir::Files).size(), 2);
    QCOMPARE(QFileInfo::exists(stPaths.at(0)), copy);
    if (madeAgain) {
        CEntryId idDesktop, idSub;
        QCOMPARE(fileSystem().entryId(szDesktop, idDesktop), 0);
        QCOMPARE(fileSystem().entryId(szSub, idSub), 0);
        QVERIFY(QDir(szDesktop).removeRecursively());
        QVERIFY(QDir().mkpath(szSub));
        QVERIFY(fs->giveInode(szDesktop, idDesktop) && fs->giveInode(szSub, idSub));
    }

    undoByClicks();
    if (madeAgain)
        QVERIFY(QFileInfo(szSub).isDir());
    else
        QVERIFY(!QFileInfo::exists(szDesktop));
    verifyFilesBack(stPaths);
}

int main(int argc, char *argv[])
{
    FormTest::prepareProcess();
    // The screen's own DPI, as the program meets it.
    qunsetenv("QT_FONT_DPI");
    QApplication app(argc, argv);
    FormTest::prepareApplication();
    TestSubFolderUndo tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_subfolderundo_gui.moc"
