#include "CFileTable.h"
#include "CQDlgRunResult.h"
#include "CQToast.h"
#include "CWorkerProgress.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "support/CNoBirthTimeFileSystem.h"
#include "support/CRemountedFileSystem.h"
#include "support/FormTestSupport.h"
#include "support/Shots.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"
#include "support/XInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>

using namespace FileTableLayout;

// The real window's undo, in Chinese, after the user changed what a run left:
// the undo leaves it and the row says why.
class TestUndoKept : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void copyWrittenToSinceTheRunIsKept_data();
    void copyWrittenToSinceTheRunIsKept();
    void copiesOnAStickThatCannotBeToldWait();
    void movedFilesWaitForTheirFolder_data();
    void movedFilesWaitForTheirFolder();
    void timesOfAFileMadeAgainAreKept();
    void timesOfAFileWrittenToSinceAreKept();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    QString path(const QString &szName) const { return m_dir->filePath(szName); }
    void addAndWait(const QStringList &stPaths);
    // 另存至 (or emMode) puts x.txt and y.txt of szFrom (relative, "" the test
    // folder) into szOut as pic1.txt and pic2.txt.
    void twoFilesInto(const QString &szOut, EmSaveAsType emMode = EmSaveAsType::Copy,
                      const QString &szFrom = QString());
    // The lines of the toasts shown.
    QStringList toastLines() const;
    // Changes the last-write time of t.txt through the window.
    void changeTimeOfOneFile();
    // Presses a button of the window as a user does, through the X server.
    void press(const char *szButton);
    void startAndWait();
    // Confirms and waits for the undo; blUsedUp: its button is off once it is done.
    void undoAndWait(bool blUsedUp = true);
    QString statusText(int nRow) const;
    void shot(const QString &szName) const;

    std::unique_ptr<CWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestUndoKept::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    m_fixture = std::make_unique<CWindowFixture>();
    QVERIFY(m_fixture->showAt());
}

void TestUndoKept::cleanupTestCase()
{
    m_fixture.reset();
    QVERIFY(FormTest::problems().isEmpty());
}

void TestUndoKept::init()
{
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CQToast *>(lpWidget) || qobject_cast<CQDlgRunResult *>(lpWidget))
            lpWidget->close();
    }
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestUndoKept::addAndWait(const QStringList &stPaths)
{
    window()->addPaths(stPaths, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(!window()->parseProgress()->isRunning(), 30000);
}

void TestUndoKept::press(const char *szButton)
{
    auto *lpButton = m_fixture->requiredWidget<QPushButton>(szButton);
    QTRY_VERIFY(lpButton->isEnabled() && lpButton->isVisible());
    QVERIFY(XInput::click(lpButton->mapToGlobal(lpButton->rect().center())));
}

void TestUndoKept::startAndWait()
{
    const OperParam &rec = operParamStore().currentTable()->record();
    const quint32 nRunBefore = rec.runId;
    press("btnStartOperation");
    QTRY_VERIFY_WITH_TIMEOUT(rec.runId != nRunBefore && !window()->operationProgress()->isRunning(), 30000);
}

void TestUndoKept::undoAndWait(bool blUsedUp)
{
    const OperParam &rec = operParamStore().currentTable()->record();
    const quint32 nRunBefore = rec.runId;
    const CModalWatch watch = answerNextModal("btnOK");
    press("btnUndo");
    QTRY_VERIFY_WITH_TIMEOUT(watch.answered() && rec.runId != nRunBefore && !window()->operationProgress()->isRunning()
                                 && m_fixture->widget<QPushButton>("btnUndo")->isEnabled() != blUsedUp,
                             30000);
}

QString TestUndoKept::statusText(int nRow) const
{
    const QAbstractItemModel *lpProxy = window()->currentProxyModel();
    const int nColumn = operParamStore().businessType == BusinessRenameFile ? int(Rename::Status) : int(Time::Status);
    return lpProxy->index(nRow, nColumn).data().toString();
}

void TestUndoKept::shot(const QString &szName) const
{
    const QImage stShot = shownScreen(window()->frameGeometry());
    QVERIFY(!stShot.isNull());
    QVERIFY(stShot.save(QDir(shotsDir(QStringLiteral("undokept"))).filePath(szName + ".png")));
}

void TestUndoKept::twoFilesInto(const QString &szOut, EmSaveAsType emMode, const QString &szFrom)
{
    m_fixture->requiredWidget<QPushButton>("btnPageFileRename")->click();
    QCOMPARE(operParamStore().businessType, BusinessRenameFile);
    window()->clearAllFiles(); // rows of the tests before
    OperParam &rec = renameFileParam();
    rec.saveAsType = emMode;
    rec.saveToDir = szOut;
    operParamStore().autoCreateDir = false;
    m_fixture->requiredWidget<QRadioButton>("radioSeqNumPosEnd")->click();
    auto *lpName = m_fixture->requiredWidget<QTextEdit>("editBaseNameNew");
    lpName->setFocus();
    lpName->selectAll();
    lpName->insertPlainText(QStringLiteral("pic"));
    const QString szX = path(QDir(szFrom).filePath("x.txt"));
    const QString szY = path(QDir(szFrom).filePath("y.txt"));
    QVERIFY(TestFiles::write(szX, "x") && TestFiles::write(szY, "y"));
    addAndWait({szX, szY});
    startAndWait();
}

QStringList TestUndoKept::toastLines() const
{
    QStringList stToast;
    for (const CQToast *lpToast : window()->findChildren<CQToast *>()) {
        for (const QLabel *lpLabel : lpToast->findChildren<QLabel *>())
            stToast << lpLabel->text();
    }
    return stToast;
}

void TestUndoKept::copyWrittenToSinceTheRunIsKept_data()
{
    QTest::addColumn<bool>("withinTheSecond");
    // The user writes into a copy and puts its times back (as touch -r, cp -p or rsync -t do).
    QTest::newRow("times put back") << false;
    // On an overlay over an ext4 that keeps whole seconds, the user saves over a
    // copy within the second of the run, as long as it was: no stamp tells it,
    // its bytes do.
    QTest::newRow("within the second, whole seconds") << true;
}

void TestUndoKept::copyWrittenToSinceTheRunIsKept()
{
    // 另存至 copies two files and the user writes into one of them: the undo
    // removes the other only.
    QFETCH(bool, withinTheSecond);
    QScopedPointer<CNoBirthTimeFileSystem> wholeSeconds(
        withinTheSecond ? new CNoBirthTimeFileSystem(false, CNoBirthTimeFileSystem::kHourNs) : nullptr);
    QTemporaryDir stOut;
    twoFilesInto(stOut.path());
    const QString szEdited = QDir(stOut.path()).filePath("pic1.txt");
    QCOMPARE(TestFiles::read(szEdited), QByteArray("x"));
    TestFiles::OwnTimes stTimes;
    if (!withinTheSecond) {
        QTRY_VERIFY(TestFiles::changeTimePassed(szEdited));
        QVERIFY(TestFiles::ownTimes(szEdited, stTimes));
    }
    QVERIFY(TestFiles::writeInPlace(szEdited, "E"));
    if (!withinTheSecond)
        QVERIFY(TestFiles::putOwnTimes(szEdited, stTimes));

    undoAndWait();
    QCOMPARE(QDir(stOut.path()).entryList(QDir::Files), QStringList{"pic1.txt"});
    QCOMPARE(TestFiles::read(szEdited), QByteArray("E"));
    QCOMPARE(statusText(0), QStringLiteral("运行后已被修改，未做处理"));
    QCOMPARE(statusText(1), QString());
    if (!withinTheSecond)
        shot(QStringLiteral("copy_written_to_kept"));
}

void TestUndoKept::copiesOnAStickThatCannotBeToldWait()
{
    // 另存至 copies two files onto a FAT stick, which is plugged in again: it gets
    // another device number and its UUID cannot be read here. The undo leaves the
    // copies, every row and the toast say why, and the undo can be tried again.
    CRemountedFileSystem stick(false);
    QTemporaryDir stOut;
    twoFilesInto(stOut.path());
    stick.remount();

    undoAndWait(false);
    QCOMPARE(QDir(stOut.path()).entryList(QDir::Files), (QStringList{"pic1.txt", "pic2.txt"}));
    const QString szWhy = QStringLiteral("磁盘设备号已变且读不到磁盘标识，无法证明仍是运行时的磁盘，未做处理，可再次撤销");
    QCOMPARE(statusText(0), szWhy);
    QCOMPARE(statusText(1), szWhy);
    const QStringList stToast = toastLines();
    QVERIFY2(stToast.contains(QStringLiteral("2个项目保持原样：无法证明是本次处理留下的，可对其再次撤销")),
             qPrintable(stToast.join('|')));
    shot(QStringLiteral("stick_copies_wait"));

    // Still unknown, the next undo finds the same and leaves them again.
    undoAndWait(false);
    QCOMPARE(QDir(stOut.path()).entryList(QDir::Files), (QStringList{"pic1.txt", "pic2.txt"}));
    QCOMPARE(statusText(0), szWhy);
}

void TestUndoKept::movedFilesWaitForTheirFolder_data()
{
    QTest::addColumn<QString>("renamed"); // the folder renamed away after the run
    QTest::addColumn<bool>("madeAgain");  // and another of the user's made in its place
    QTest::addColumn<QString>("toast");
    QTest::newRow("output folder moved") << "out" << false
                                         << "2个项目留在处理后的位置：其所在文件夹在检查后被移走或替换，可对其再次撤销";
    QTest::newRow("folder they left replaced")
        << "src" << true << "2个项目留在处理后的位置：原位置上的文件夹不是其原来所在的文件夹，可对其再次撤销";
}

void TestUndoKept::movedFilesWaitForTheirFolder()
{
    // 移动至 moves two files out of src into out; then the user renames a folder
    // away (and makes another in its place). The undo leaves the files where
    // the run put them, and the toast names the folder as the reason, as their
    // rows do, rather than that nothing proved the files.
    QFETCH(QString, renamed);
    QFETCH(bool, madeAgain);
    QVERIFY(QDir().mkpath(path("src")) && QDir().mkpath(path("out")));
    twoFilesInto(path("out"), EmSaveAsType::Move, QStringLiteral("src"));
    QVERIFY(QFileInfo::exists(path("out/pic1.txt")));
    QVERIFY(QDir(m_dir->path()).rename(renamed, renamed + "-old"));
    if (madeAgain)
        QVERIFY(QDir().mkpath(path(renamed)));

    undoAndWait(false);
    QCOMPARE(QDir(path(renamed == "out" ? "out-old" : "out")).entryList(QDir::Files),
             (QStringList{"pic1.txt", "pic2.txt"}));
    QFETCH(QString, toast);
    const QStringList stToast = toastLines();
    QVERIFY2(stToast.contains(toast), qPrintable(stToast.join('|')));
}

void TestUndoKept::changeTimeOfOneFile()
{
    m_fixture->requiredWidget<QPushButton>("btnPageChangeFileAttr")->click();
    QCOMPARE(operParamStore().businessType, BusinessFileTime);
    window()->clearAllFiles(); // rows of the tests before
    QVERIFY(TestFiles::write(path("t.txt"), "t"));
    addAndWait({path("t.txt")});
    m_fixture->requiredWidget<QDateTimeEdit>("editFileAttrModificationTime")
        ->setDateTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    m_fixture->requiredWidget<QCheckBox>("checkFileAttrModificationTime")->setChecked(true);
    startAndWait();
}

void TestUndoKept::timesOfAFileMadeAgainAreKept()
{
    // On a file system without creation times the user deletes a file whose times
    // were changed and makes another, which gets the freed inode: the undo leaves
    // its times.
    CNoBirthTimeFileSystem noBirthTimes;
    changeTimeOfOneFile();
    bool blReused = false;
    QVERIFY(TestFiles::remakeOnItsInode(path("t.txt"), "t.txt=new", blReused));
    TestFiles::OwnTimes stNew;
    QVERIFY(TestFiles::ownTimes(path("t.txt"), stNew));
    if (!blReused)
        QSKIP("This file system never gave the freed inode to the next file");

    undoAndWait();
    TestFiles::OwnTimes stAfter;
    QVERIFY(TestFiles::ownTimes(path("t.txt"), stAfter));
    QCOMPARE(stAfter.writeNs, stNew.writeNs);
    QCOMPARE(TestFiles::read(path("t.txt")), QByteArray("new"));
    QCOMPARE(statusText(0), QStringLiteral("已被其他文件替换，未做处理"));
    shot(QStringLiteral("time_file_made_again_kept"));
}

void TestUndoKept::timesOfAFileWrittenToSinceAreKept()
{
    // The user writes into a file whose times the run changed: the undo leaves
    // the times of the edit, on every file system.
    changeTimeOfOneFile();
    QTRY_VERIFY(TestFiles::changeTimePassed(path("t.txt")));
    QVERIFY(TestFiles::write(path("t.txt"), "edited"));
    TestFiles::OwnTimes stEdited;
    QVERIFY(TestFiles::ownTimes(path("t.txt"), stEdited));

    undoAndWait();
    TestFiles::OwnTimes stAfter;
    QVERIFY(TestFiles::ownTimes(path("t.txt"), stAfter));
    QCOMPARE(stAfter.writeNs, stEdited.writeNs);
    QCOMPARE(TestFiles::read(path("t.txt")), QByteArray("edited"));
    QCOMPARE(statusText(0), QStringLiteral("运行后已被修改，未做处理"));
    shot(QStringLiteral("time_file_written_kept"));
}

VELMO_FORM_TEST_MAIN(TestUndoKept)
#include "tst_undokept_gui.moc"
