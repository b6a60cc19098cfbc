/*
 * Runs the output-folder check end to end and compares the folder it hands back, the dialog it
 * showed and what is left on disk. A typical test sets up real folders and the volumes of a fake,
 * arms answerNextDialog() if a dialog is due, then calls checkNow(), which turns the event loop
 * until the answer comes. An empty answer means the user cancelled, the given path (cleaned) that
 * it is kept, another path that the recommendation was taken. init() rebuilds folders, volumes and
 * settings for each row, so rows do not share them. Some tests look at the real mounts or at
 * CQDlgDiskCheck directly instead.
 */
#include "support/CFakeFileSystem.h"
#include "support/CFakeVolumeInfo.h"
#include "support/CStuckVolumes.h"
#include "support/FuseMount.h"
#include "support/Shots.h"
#include "support/TestFiles.h"
#include "support/WorkerTestSupport.h"
#include "AppLocale.h"
#include "CFileTable.h"
#include "FileInfoOperator.h"
#include "CLinuxVolumeInfo.h"
#include "CQDialogExMgr.h"
#include "CQDlgDiskCheck.h"
#include "OperParamStore.h"
#include "OutputDirCheck.h"
#include "ProductFolder.h"
#include "WinError.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QStorageInfo>
#include <QtTest>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <memory>
#include <optional>

// The output-folder check with volumes from a fake, on real temporary folders;
// "not writable" comes from the file-system fake (root can write anywhere).
class TestOutputDirCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keptWithoutDialog_data();
    void keptWithoutDialog();
    void forms_data();
    void forms();
    void longPathShownWhole_data();
    void longPathShownWhole();
    void missingFolderLeftToTheRun_data();
    void missingFolderLeftToTheRun();
    void checkedSubFolderGoesWithTheUndo_data();
    void checkedSubFolderGoesWithTheUndo();
    void existingProbeNameIsNeverTouched();
    void probeReplacedMeanwhileStays();
    void probeOnlyInTheFolderHeld_data();
    void probeOnlyInTheFolderHeld();
    void candidateOrderAndSkips();
    void levelMadeMeanwhileByAnotherStays();
    void shownPathWithSubFolder();
    void homeFolderOfferedOnFixedVolumeOnly_data();
    void homeFolderOfferedOnFixedVolumeOnly();
    void mountInfoLines_data();
    void mountInfoLines();
    void readOnlyVolumeNotOffered();
    void unansweringMountNeverHoldsTheCheck();
    void unansweringLookLeavesTheCallerAnswering();
    void unansweringLookNeverHoldsTheList();
    void nativeVolumes();
    void uncreatableFolderGivesForm2();
    void dialogDragsByTitleOnly_data();
    void dialogDragsByTitleOnly();

private:
    // What the last answered dialog showed. shown stays false when none came, and init() clears
    // the record so an earlier row's dialog cannot pass for this one's.
    struct Seen
    {
        bool shown = false;
        QString title, text, left, right;
    };
    // Answers the next disk-check dialog with a button ("left", "right",
    // "close", "esc") and records what it showed.
    void answerNextDialog(const QString &szButton);
    // A trailing slash in szName is kept, and results are compared as text: a recommended root
    // comes back as "d/", a kept folder without the slash.
    QString path(const QString &szName) const { return m_dir->path() + QLatin1Char('/') + szName; }
    // A folder made on a disk that has a byte less than 100 MiB free.
    QString folderShortOfRoom();
    // The check's answer, awaited as the window awaits it: with its event loop
    // turning; "no answer" when none came.
    QString checkNow(const QString &szDir, quint64 nMinFreeBytes, const QString &szSuffix);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CFakeVolumeInfo> m_volumes;
    std::unique_ptr<CQDialogExMgr> m_registry;
    Seen m_seen;
};

// 100 * 1024 * 1024 bytes, the threshold that the tests on fake volumes pass as nMinFreeBytes.
static const quint64 kMiB100 = 104857600;

void TestOutputDirCheck::initTestCase()
{
    // The system's reasons are shown in the program's own words.
    QCOMPARE(installTranslators(qApp, QStringLiteral(VELMO_BIN_DIR "/translations")), 3);
}

// QtTest calls this ahead of each data row too, not just each test. The fake is not handed to
// checkOutputDir, so it has to be in place before a check starts.
void TestOutputDirCheck::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_volumes = std::make_unique<CFakeVolumeInfo>();
    QDir().mkpath(path(QStringLiteral("home/")));
    m_registry = std::make_unique<CQDialogExMgr>();
    m_seen = Seen();
    // Two tests switch the automatic sub-folder on; this puts it back off for the next row, or the
    // dialog texts would show the sub-folder's name as well.
    operParamStore().autoCreateDir = false;
}

void TestOutputDirCheck::cleanup()
{
    // Undone in the reverse order of init(): the temporary folder, whose paths the volumes name,
    // goes last.
    m_registry.reset();
    m_volumes.reset();
    m_dir.reset();
}

QString TestOutputDirCheck::folderShortOfRoom()
{
    const QString szFolder = path(QStringLiteral("short/out"));
    QDir().mkpath(szFolder);
    // One byte under the threshold, 104857599 of 104857600, is enough to count as short; a chosen
    // folder with exactly the threshold is kept, as keptWithoutDialog shows.
    m_volumes->addVolume(path(QStringLiteral("short")), DriveFixed, kMiB100 - 1);
    return szFolder;
}

QString TestOutputDirCheck::checkNow(const QString &szDir, quint64 nMinFreeBytes, const QString &szSuffix)
{
    // Shared with the callback, since an answer may still come after the wait has given up and
    // this function has returned. The optional tells no answer yet from an empty answer, which
    // means cancelled.
    auto lpAnswer = std::make_shared<std::optional<QString>>();
    checkOutputDir(szDir, nMinFreeBytes, szSuffix, this, [lpAnswer](const QString &szChecked) { *lpAnswer = szChecked; });
    return QTest::qWaitFor([&lpAnswer] { return lpAnswer->has_value(); }, 60000) ? **lpAnswer
                                                                                 : QStringLiteral("no answer");
}

// Arms a 5 ms poll and returns at once, so it has to be called before checkNow(): the poll fires
// in the event loop that turns while the dialog is up. The cast passes over modal widgets of other
// types.
void TestOutputDirCheck::answerNextDialog(const QString &szButton)
{
    auto *lpTimer = new QTimer(this);
    lpTimer->setInterval(5);
    connect(lpTimer, &QTimer::timeout, this, [this, lpTimer, szButton] {
        auto *lpDialog = qobject_cast<CQDlgDiskCheck *>(QApplication::activeModalWidget());
        if (!lpDialog)
            return;
        // Stopped before the click, so the poll cannot answer a second time. The texts are read
        // first, as the dialog may be gone after the click.
        lpTimer->stop();
        lpTimer->deleteLater();
        m_seen.shown = true;
        m_seen.title = lpDialog->findChild<QLabel *>(QStringLiteral("labelTitle"))->text();
        // Across its lines.
        m_seen.text = lpDialog->findChild<QLabel *>(QStringLiteral("labelText"))->text().remove(QLatin1Char('\n'));
        m_seen.left = lpDialog->findChild<QPushButton *>(QStringLiteral("btnLeft"))->text();
        m_seen.right = lpDialog->findChild<QPushButton *>(QStringLiteral("btnRight"))->text();
        // Escape goes as a key to the dialog itself, the others as clicks on its buttons; a name
        // that is none of "esc", "close" and "left" falls to the right button.
        if (szButton == QLatin1String("esc"))
            QTest::keyClick(lpDialog, Qt::Key_Escape);
        else if (szButton == QLatin1String("close"))
            lpDialog->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
        else
            lpDialog->findChild<QPushButton *>(szButton == QLatin1String("left") ? QStringLiteral("btnLeft")
                                                                                  : QStringLiteral("btnRight"))
                ->click();
    });
    lpTimer->start();
}

void TestOutputDirCheck::keptWithoutDialog_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    // Free space equal to the threshold passes: the check asks for no less than it, not for more.
    QTest::newRow("exactly the threshold") << "out" << "out";
    // The doubled slash, the dot and the trailing slash go, and sub/.. cancels out:
    // out//sub/./../x/ becomes out/x.
    QTest::newRow("cleaned") << "out//sub/./../x/" << "out/x";
}

void TestOutputDirCheck::keptWithoutDialog()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QDir().mkpath(path(QStringLiteral("out/sub")));
    QDir().mkpath(path(QStringLiteral("out/x")));
    // No volume is added in this test, so this default is the room the check finds.
    m_volumes->defaultFree = kMiB100;
    QCOMPARE(checkNow(path(given), kMiB100, QString()), path(expected));
    QVERIFY(QFileInfo(path(expected)).isDir());
    // Hidden files are asked for too; without the flag entryList would pass over a dot file left
    // behind.
    QVERIFY(QDir(path(expected)).entryList(QDir::Files | QDir::Hidden).isEmpty()); // no probe left
}

// Form 1 is short of room with a place to recommend, form 2 is refused with one, form 3 has none.
// In forms 1 and 3 the left button goes on with the given folder, in form 2 it cancels; closing
// the dialog cancels in each form.
void TestOutputDirCheck::forms_data()
{
    QTest::addColumn<int>("refusal"); // the system's answer to the probe file; 0: written
    QTest::addColumn<bool>("candidate");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");   // "@" stands for the recommended root
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("result"); // "given", "recommended" or ""

    const QString szShort = QStringLiteral("输出目录剩余空间不足，继续处理可能导致部分任务失败");
    const QString szForm1 = szShort + QStringLiteral("，推荐导出至@");
    // Refused, the folder says why in the system's words.
    const QString szForm2 = QStringLiteral("当前路径无法创建：拒绝访问，推荐导出至@");
    const QString szKeep = QStringLiteral("继续处理");
    const QString szSwitch = QStringLiteral("更换到推荐目录");
    const int nDenied = WinError::AccessDenied;
    QTest::newRow("form 1 left") << 0 << true << "left" << szForm1 << szKeep << szSwitch << "given";
    QTest::newRow("form 1 right") << 0 << true << "right" << szForm1 << szKeep << szSwitch << "recommended";
    QTest::newRow("form 1 close") << 0 << true << "close" << szForm1 << szKeep << szSwitch << "";
    QTest::newRow("form 2 right") << nDenied << true << "right" << szForm2 << "取消" << szSwitch << "recommended";
    QTest::newRow("form 2 left") << nDenied << true << "left" << szForm2 << "取消" << szSwitch << "";
    QTest::newRow("form 2 esc") << nDenied << true << "esc" << szForm2 << "取消" << szSwitch << "";
    QTest::newRow("form 2, write-protected")
        << int(WinError::WriteProtect) << true << "right" << QStringLiteral("当前路径无法创建：介质受写入保护，推荐导出至@")
        << "取消" << szSwitch << "recommended";
    QTest::newRow("form 3 left") << 0 << false << "left" << szShort << szKeep << "取消处理" << "given";
    QTest::newRow("form 3 right") << 0 << false << "right" << szShort << szKeep << "取消处理" << "";
    QTest::newRow("form 3 close") << 0 << false << "close" << szShort << szKeep << "取消处理" << "";
    // Not that it lacks room: that it cannot be written, and why.
    QTest::newRow("form 3, not writable, left")
        << int(WinError::WriteProtect) << false << "left"
        << QStringLiteral("当前路径无法写入：介质受写入保护，继续处理可能导致部分任务失败") << szKeep << "取消处理"
        << "given";
}

void TestOutputDirCheck::forms()
{
    QFETCH(int, refusal);
    QFETCH(bool, candidate);
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, result);

    // Short of room in each row. With a refusal set as well, the expected texts name the refusal
    // and not the room, so the refusal must win.
    const QString szGiven = folderShortOfRoom();
    const QString szRoot = path(QStringLiteral("big/"));
    QDir().mkpath(szRoot);
    // Without this volume the folder big/ exists but is on no listed disk, so there is nothing to
    // recommend and form 3 appears.
    if (candidate)
        m_volumes->addVolume(szRoot, DriveFixed, 5 * kMiB100);
    CFakeFileSystem fs;
    // Makes the probe fail in the given folder with the row's system code; with 0 no failure is
    // set and the probe is written.
    if (refusal != 0)
        fs.failWith(QStringLiteral("createHeldFile"), szGiven, refusal);

    answerNextDialog(button);
    const QString szResult = checkNow(szGiven, kMiB100, QString());
    QVERIFY(m_seen.shown);
    QCOMPARE(m_seen.title, QStringLiteral("提示"));
    // The recommended root is known at run time, so it replaces the "@" of the row here.
    QCOMPARE(m_seen.text, QString(text).replace(QLatin1Char('@'), QDir::toNativeSeparators(szRoot)));
    QCOMPARE(m_seen.left, left);
    QCOMPARE(m_seen.right, right);
    // A root is handed back as the volume lists it, slash included; closing and cancelling both
    // give an empty string.
    const QString szExpected = result == QLatin1String("given") ? szGiven
                               : result == QLatin1String("recommended") ? szRoot
                                                                        : QString();
    QCOMPARE(szResult, szExpected);
    // No dialog may stay in the registry after its answer, whichever way it was closed.
    QCOMPARE(m_registry->count(), 0);
    QVERIFY(!QFileInfo::exists(szGiven + QLatin1Char('/') + outputProbeFileName()));
}

void TestOutputDirCheck::longPathShownWhole_data()
{
    QTest::addColumn<QString>("root"); // the recommended place
    // Shown whole, else cut in the middle with the whole in the tool tip.
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("designed"); // at the form's designed size
    QTest::newRow("short") << "/data/" << true << true;
    QStringList stDeep;
    // arg(i) fills both places of %1, so the number in front and the one after _level_ are the
    // same in each name.
    for (int i = 0; i < 8; ++i)
        stDeep << QStringLiteral("第%1层的一个相当长的文件夹名字_level_%1").arg(i);
    QTest::newRow("long") << QStringLiteral("/media/user/") + stDeep.join(QLatin1Char('/')) + QLatin1Char('/') << true << false;
    // 20 Chinese characters and 180 letters: 200 characters, or 240 bytes in UTF-8, still under
    // the 255 bytes Linux allows one name. There is no slash inside it at which the text could be
    // broken.
    const QString szLongName = QStringLiteral("批量").repeated(10) + QStringLiteral("x").repeated(180);
    QTest::newRow("long name, no separator") << QStringLiteral("/mnt/") + szLongName + QLatin1Char('/') << true << false;
    // 16 levels of 201 characters each, 3221 with "/mnt/", which the dialog is expected to cut
    // rather than show.
    QTest::newRow("too long for the screen") << QStringLiteral("/mnt/") + (szLongName + QLatin1Char('/')).repeated(16)
                                             << false << false;
}

void TestOutputDirCheck::longPathShownWhole()
{
    QFETCH(QString, root);
    QFETCH(bool, whole);
    QFETCH(bool, designed);
    const QString szGiven = folderShortOfRoom();
    // The root is just an entry of the fake. The test makes no such folder, and being listed is
    // enough for it to be recommended.
    m_volumes->addVolume(root, DriveFixed, 5 * kMiB100);
    const QString szText = QStringLiteral("输出目录剩余空间不足，继续处理可能导致部分任务失败，推荐导出至") + root;
    // A fresh dialog on which no text has been set gives the size to compare with.
    const QSize stDesigned = CQDlgDiskCheck().size();

    // Looked at once it is on the screen, then answered.
    QString szProblem = QStringLiteral("no dialog");
    QTimer stWatch;
    stWatch.setInterval(5);
    // A failed QCOMPARE in here would return from the lambda alone and leave the dialog open. So
    // the problems are gathered as text, the dialog is answered whatever was found, and the text
    // is compared after the check.
    connect(&stWatch, &QTimer::timeout, this, [&] {
        auto *lpDialog = qobject_cast<CQDlgDiskCheck *>(QApplication::activeModalWidget());
        // A window not yet exposed may lack its final place and size, so the poll tries again.
        if (!lpDialog || !lpDialog->windowHandle() || !lpDialog->windowHandle()->isExposed())
            return;
        stWatch.stop();
        const auto *lpLabel = lpDialog->findChild<QLabel *>(QStringLiteral("labelText"));
        const auto *lpArea = lpDialog->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
        // Read across its lines.
        const QString szShown = lpLabel->text().remove(QLatin1Char('\n'));
        const int nCut = szShown.indexOf(QChar(0x2026));
        QStringList stProblems;
        if (whole && szShown != szText)
            stProblems << QStringLiteral("text shown: %1").arg(szShown);
        // Around the ellipsis both pieces must be the ends of the full text: "ab…yz" fits
        // "abcdefyz", as left(2) is "ab" and mid(3) is "yz". Without an ellipsis nCut is -1, and
        // that alone is a problem before the pieces are taken.
        if (!whole && (lpLabel->toolTip() != szText || nCut < 0 || !szText.startsWith(szShown.left(nCut))
                       || !szText.endsWith(szShown.mid(nCut + 1))))
            stProblems << QStringLiteral("cut text %1, tool tip %2").arg(szShown, lpLabel->toolTip());
        // Nothing of it out of sight, to be scrolled to.
        if (lpArea->horizontalScrollBar()->maximum() > 0 || lpArea->verticalScrollBar()->maximum() > 0)
            stProblems << QStringLiteral("text scrolls: %1 x %2 in %3 x %4")
                              .arg(lpLabel->width())
                              .arg(lpLabel->height())
                              .arg(lpArea->viewport()->width())
                              .arg(lpArea->viewport()->height());
        const QRect stScreen = lpDialog->screen()->availableGeometry();
        // frameGeometry() takes in the window frame, where there is one, which size() leaves out.
        if (!stScreen.contains(lpDialog->frameGeometry()))
            stProblems << QStringLiteral("dialog at %1,%2 %3 x %4 beyond the screen")
                              .arg(lpDialog->x())
                              .arg(lpDialog->y())
                              .arg(lpDialog->width())
                              .arg(lpDialog->height());
        // Fails both ways: a short text must not change the form's size, and a long one must have
        // made it differ from the designed one.
        if ((lpDialog->size() == stDesigned) != designed)
            stProblems << QStringLiteral("form at %1 x %2").arg(lpDialog->width()).arg(lpDialog->height());
        // mapTo() brings the text area and the buttons into the dialog's coordinates, whatever
        // their parents are; their own positions could not be compared.
        const QRect stText(lpArea->mapTo(lpDialog, QPoint(0, 0)), lpArea->size());
        for (const char *szButton : {"btnLeft", "btnRight"}) {
            const auto *lpButton = lpDialog->findChild<QPushButton *>(QLatin1String(szButton));
            const QRect stButton(lpButton->mapTo(lpDialog, QPoint(0, 0)), lpButton->size());
            // QRect::bottom() is the last row inside: a text area in rows 0 to 99 gives 99, so the
            // button may start at 111, and 11 rows stay free between.
            if (!lpButton->isVisible() || !lpDialog->rect().contains(stButton) || stButton.top() < stText.bottom() + 12)
                stProblems << QStringLiteral("button %1 crowded or off").arg(QLatin1String(szButton));
        }
        // The tag becomes the file name: "too long for the screen" is saved as
        // too_long_for_the_screen.png.
        const QString szTag = QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        if (!lpDialog->grab().save(QDir(shotsDir(QStringLiteral("diskcheck"))).filePath(szTag + QStringLiteral(".png"))))
            stProblems << QStringLiteral("no picture");
        szProblem = stProblems.join(QStringLiteral("; "));
        // Last, since the click ends the dialog that was measured. Right takes the recommendation,
        // so checkNow() hands back root, unshortened even where the text was cut.
        lpDialog->findChild<QPushButton *>(QStringLiteral("btnRight"))->click();
    });
    stWatch.start();
    QCOMPARE(checkNow(szGiven, kMiB100, QString()), root);
    QCOMPARE(szProblem, QString());
}

void TestOutputDirCheck::missingFolderLeftToTheRun_data()
{
    QTest::addColumn<quint64>("free");
    QTest::addColumn<bool>("kept");
    QTest::newRow("room") << kMiB100 << true;
    QTest::newRow("too little room, dialog closed") << quint64(1) << false;
}

void TestOutputDirCheck::missingFolderLeftToTheRun()
{
    // The check looks at the nearest parent that exists and makes nothing: the run
    // makes the folder when its first entry goes in, and so knows it for its own.
    QFETCH(quint64, free);
    QFETCH(bool, kept);
    const QString szGiven = path(QStringLiteral("new/deeper/out"));
    m_volumes->defaultFree = free;
    // Armed just for the row that expects a dialog; in the other a dialog would find nobody to
    // answer it.
    if (!kept)
        answerNextDialog(QStringLiteral("close"));
    QCOMPARE(checkNow(szGiven, kMiB100, QString()), kept ? szGiven : QString());
    QCOMPARE(m_seen.shown, !kept);
    // The top level is looked for, since making a deeper one would have made this one too.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("new"))));
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty()); // no probe left
}

void TestOutputDirCheck::checkedSubFolderGoesWithTheUndo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("entry"); // listed, with what it holds
    // Mode 1 moves and 2 copies; the code goes through fromCode into saveAsType. An entry is
    // path=content: "a/x=X" is a file a/x holding X, which makes a a folder.
    QTest::newRow("move file") << int(BusinessRenameFile) << 1 << "a=A";
    QTest::newRow("copy file") << int(BusinessRenameFile) << 2 << "a=A";
    QTest::newRow("move folder") << int(BusinessRenameDir) << 1 << "a/x=X";
    QTest::newRow("copy folder") << int(BusinessRenameDir) << 2 << "a/x=X";
}

void TestOutputDirCheck::checkedSubFolderGoesWithTheUndo()
{
    // The window checks the folder a run writes into before the run; the run
    // still makes the automatic sub-folder, so the undo takes it away once empty.
    using namespace WorkerTestSupport;
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(QString, entry);
    registerFileInfoMetaTypes();
    CTestTables tables;
    CFileTable &stTable = tables.table(EmBusinessType(type));
    resetTable(stTable);
    // A guard, as a failed QVERIFY returns at once and the table must be reset for the next row
    // all the same.
    const auto cleanup = qScopeGuard([&]() { resetTable(stTable); });
    operParamStore().autoCreateDir = true;
    QVERIFY(TestFiles::makeTree(path(QStringLiteral("src")), {entry}));
    const QString szOut = path(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(szOut));
    // Lists src/a under the new name c, which is what the run must leave in the sub-folder.
    listEntry(stTable, path(QStringLiteral("src/a")), QStringLiteral("c"));
    OperParam &stRec = stTable.record();
    stRec.ruleFlags = EmRuleFlag::NameRule;
    stRec.saveAsType = fromCode<EmSaveAsType>(mode);
    stRec.saveToDir = szOut;

    // Asked after the settings are in the record, as the folder comes from the job settings. It
    // does not exist yet, and the check must accept it without making it.
    const QString szSub = stTable.jobSettings().outputFolder(szOut);
    m_volumes->defaultFree = kMiB100;
    QCOMPARE(checkNow(szSub, kMiB100, QString()), szSub);
    FileInfoOperator worker;
    // Run and undo each get a number of their own, raised before the job starts.
    ++stRec.runId;
    QVERIFY(runJob(worker, &FileInfoOperator::rename, stTable, &FileInfoOperator::renameFinished));
    QCOMPARE(worker.failedCount(), 0);
    QVERIFY(QFileInfo::exists(szSub + QStringLiteral("/c")));
    ++stRec.runId;
    QVERIFY(runJob(worker, &FileInfoOperator::undo, stTable, &FileInfoOperator::undoFinished));
    // The undo removes the sub-folder the run made, while out, made by the test, stays and is
    // empty.
    QVERIFY(!QFileInfo::exists(szSub));
    QVERIFY(QDir(szOut).isEmpty());
    // tree() lists a folder with a slash and ahead of what it holds, so a/x=X comes back as a/ and
    // a/x=X.
    const QStringList stBack = entry.contains('/') ? QStringList{"a/", entry} : QStringList{entry};
    QCOMPARE(TestFiles::tree(path(QStringLiteral("src"))), stBack);
}

void TestOutputDirCheck::existingProbeNameIsNeverTouched()
{
    const QString szGiven = path(QStringLiteral("out"));
    QDir().mkpath(szGiven);
    const QString szProbe = szGiven + QLatin1Char('/') + outputProbeFileName();
    {
        // The file is closed at the end of the block, so its data is written out before the check
        // looks.
        QFile file(szProbe);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("user data");
    }
    // Room to spare, so a dialog or a different answer could come just from the taken probe name.
    m_volumes->defaultFree = kMiB100 * 2;
    CFakeFileSystem fs;
    QCOMPARE(checkNow(szGiven, kMiB100, QString()), szGiven);
    QFile file(szProbe);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("user data"));
    // One file, the user's: whatever else the check wrote is gone again.
    QCOMPARE(QDir(szGiven).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // A log entry has the call's name, a blank and the path, perhaps with more behind. The path
    // must end there or be followed by a blank, so removing a probe whose name merely starts the
    // same is allowed.
    for (const QString &szCall : fs.calls())
        QVERIFY2(!szCall.startsWith(QLatin1String("removeIfProven ") + szProbe + QLatin1Char(' '))
                     && szCall != QLatin1String("removeIfProven ") + szProbe,
                 qPrintable(szCall));
}

// Somebody removes the probe just made and saves a file of theirs under its name:
// theirs is what stays.
void TestOutputDirCheck::probeReplacedMeanwhileStays()
{
    const QString szGiven = path(QStringLiteral("out"));
    QDir().mkpath(szGiven);
    m_volumes->defaultFree = kMiB100 * 2;
    CFakeFileSystem fs;
    // Runs right after the next probe is created and gets its path; from then on the name belongs
    // to another file.
    fs.afterNext(QStringLiteral("createHeldFile"), [](const QString &szProbe) {
        QFile::remove(szProbe);
        QFile file(szProbe);
        if (file.open(QIODevice::WriteOnly))
            file.write("their data");
    });
    QCOMPARE(checkNow(szGiven, kMiB100, QString()), szGiven);
    const QStringList stLeft = QDir(szGiven).entryList(QDir::Files | QDir::Hidden);
    // The one name left is the probe's, but what it holds is theirs, so a check that removed by
    // name alone would fail here.
    QCOMPARE(stLeft, QStringList{outputProbeFileName()});
    QFile file(szGiven + QLatin1Char('/') + stLeft.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("their data"));
}

void TestOutputDirCheck::probeOnlyInTheFolderHeld_data()
{
    QTest::addColumn<QString>("at"); // the call of the check around which the folder is swapped
    QTest::addColumn<bool>("after"); // just after it, else just before it

    // The two moments lie at either end of the stretch between holding the folder and writing the
    // probe into it.
    QTest::newRow("after the hold") << "holdFolder" << true;
    QTest::newRow("as the probe is made") << "createHeldFile" << false;
}

void TestOutputDirCheck::probeOnlyInTheFolderHeld()
{
    // Another member of the shared folder renames the output folder away once
    // the check holds it and puts a link to a folder of theirs under its name:
    // the probe goes into no folder but the one held, and, that one no longer at
    // the path chosen, the user hears that the folder was moved.
    QFETCH(QString, at);
    QFETCH(bool, after);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"team/out/", "theirs/"}));
    const QString szGiven = path(QStringLiteral("team/out"));
    m_volumes->defaultFree = kMiB100 * 2;
    CFakeFileSystem fs;
    bool blSwapped = false;
    // True when both the rename and the link worked, and still false if the hook never ran, so a
    // setup that went wrong is told apart from a check that did.
    const auto fnSwap = [&](const QString &) {
        blSwapped = QDir(path(QStringLiteral("team"))).rename(QStringLiteral("out"), QStringLiteral("moved"))
                    && QFile::link(path(QStringLiteral("theirs")), szGiven);
    };
    if (after)
        fs.afterNext(at, fnSwap);
    else
        fs.beforeNext(at, fnSwap);
    // Left is the button to go on, so the given path comes back even after the message about the
    // moved folder.
    answerNextDialog(QStringLiteral("left"));
    QCOMPARE(checkNow(szGiven, kMiB100, QString()), szGiven);
    QVERIFY(blSwapped);
    QVERIFY(m_seen.shown);
    QVERIFY2(m_seen.text.contains(QStringLiteral("文件夹在检查后被移走或替换")), qPrintable(m_seen.text));
    // Both are empty: no probe went through the link, and none is left in the folder that was
    // moved.
    QCOMPARE(TestFiles::tree(path(QStringLiteral("theirs"))), QStringList());
    QCOMPARE(TestFiles::tree(path(QStringLiteral("team/moved"))), QStringList());
}

void TestOutputDirCheck::candidateOrderAndSkips()
{
    // Removable, network, optical and exactly-the-threshold volumes are never
    // recommended; of the rest the one with most room whose folder can be made.
    const QString szGiven = path(QStringLiteral("out"));
    QDir().mkpath(szGiven);
    // out lies on no added volume, so this leaves it without room and a dialog comes.
    m_volumes->defaultFree = 0;
    const QStringList stRoots = {"usb/", "net/", "cd/", "exact/", "small/", "blocked/sub/", "large/"};
    for (const QString &szRoot : stRoots)
        QDir().mkpath(path(szRoot));
    // The three unsuitable kinds get the most room, 90 times the threshold, so room alone would
    // choose one of them.
    m_volumes->addVolume(path("usb/"), DriveRemovable, 90 * kMiB100);
    m_volumes->addVolume(path("net/"), DriveRemote, 90 * kMiB100);
    m_volumes->addVolume(path("cd/"), DriveCdRom, 90 * kMiB100);
    // Equal to the threshold is enough for a chosen folder but not for a recommended one.
    m_volumes->addVolume(path("exact/"), DriveFixed, kMiB100);
    m_volumes->addVolume(path("small/"), DriveFixed, 2 * kMiB100);
    // With 50 against 9 this would beat large/, but sub/dir would have to go into sub/, the
    // unwritable entry below. That leaves small/ with 2 and large/ with 9, and large/ wins.
    m_volumes->addVolume(path("blocked/"), DriveFixed, 50 * kMiB100);
    // A folder of the suffix is there already, and the user may not write into it.
    m_volumes->addVolume(path("blocked/sub/"), DriveFixed, 0, false);
    m_volumes->addVolume(path("large/"), DriveFixed, 9 * kMiB100);
    CFakeFileSystem fs;
    answerNextDialog(QStringLiteral("right"));
    QCOMPARE(checkNow(szGiven, kMiB100, QStringLiteral("sub/dir")), path("large/sub/dir"));
    // Asked, never tried: nothing was made or written on a disk the user did not choose.
    QVERIFY(!QFileInfo::exists(path("large/sub")));
    QCOMPARE(TestFiles::tree(path("blocked")), QStringList{"sub/"});
    for (const QString &szCall : fs.calls()) {
        // These two kinds of look may touch each disk; whatever else was called must name the
        // given folder.
        const bool blWrites = !szCall.startsWith(QLatin1String("entryStatus ")) && !szCall.startsWith(QLatin1String("entryKind "));
        QVERIFY2(!blWrites || szCall.contains(szGiven), qPrintable(szCall));
    }
}

namespace {

// Another program makes szMade just after the check has looked at szLooked, once.
class CMakesMeanwhileFileSystem : public CFakeFileSystem
{
public:
    CMakesMeanwhileFileSystem(const QString &szLooked, const QString &szMade)
        : m_looked(szLooked)
        , m_made(szMade)
    {
    }
    // Both looks are overridden, so it does not matter which of them the check uses. The base call
    // is an argument and so runs before looked(): the check gets the answer from before m_made
    // existed.
    int entryKind(const QString &szPath, EmEntryKind &emKind) override
    {
        return looked(szPath, CFakeFileSystem::entryKind(szPath, emKind));
    }
    int entryStatus(const QString &szPath, CEntryStatus &stStatus) override
    {
        return looked(szPath, CFakeFileSystem::entryStatus(szPath, stStatus));
    }

private:
    int looked(const QString &szPath, int nCode)
    {
        // cleanPath drops a trailing slash, so a look at large/ matches large. m_done takes
        // mkdir's result, so once the folder is made later looks make nothing more.
        if (QDir::cleanPath(szPath) == m_looked && !m_done)
            m_done = QDir().mkdir(m_made);
        return nCode;
    }

    QString m_looked;
    QString m_made;
    bool m_done = false;
};

} // namespace

void TestOutputDirCheck::levelMadeMeanwhileByAnotherStays()
{
    // The recommended folder large/sub/dir is made to test it and removed again,
    // only as far as the check made it: large/sub, which another program made
    // just after the check looked, is theirs and stays.
    const QString szGiven = path(QStringLiteral("out"));
    QDir().mkpath(szGiven);
    m_volumes->addVolume(szGiven, DriveFixed, 1);
    QDir().mkpath(path("large"));
    m_volumes->addVolume(path("large/"), DriveFixed, 9 * kMiB100);
    CMakesMeanwhileFileSystem fs(path("large"), path("large/sub"));
    answerNextDialog(QStringLiteral("right"));
    QCOMPARE(checkNow(szGiven, kMiB100, QStringLiteral("sub/dir")), path("large/sub/dir"));
    // sub/ is there and dir is not: the check neither removed the other program's folder nor left
    // one of its own.
    QCOMPARE(TestFiles::tree(path("large")), QStringList{"sub/"});
}

void TestOutputDirCheck::shownPathWithSubFolder()
{
    const QString szGiven = path(QStringLiteral("out"));
    QDir().mkpath(szGiven);
    m_volumes->addVolume(path("out"), DriveFixed, 1);
    m_volumes->addVolume(path("d/"), DriveFixed, 3 * kMiB100);
    QDir().mkpath(path("d"));
    operParamStore().autoCreateDir = true;
    answerNextDialog(QStringLiteral("right"));
    // The text shows the automatic sub-folder, but the answer is the bare root; the run adds the
    // sub-folder itself, as in checkedSubFolderGoesWithTheUndo.
    QCOMPARE(checkNow(szGiven, kMiB100, QString()), path("d/"));
    QVERIFY(m_seen.text.endsWith(QDir::toNativeSeparators(path("d/" + productFolderName()))));
}

void TestOutputDirCheck::homeFolderOfferedOnFixedVolumeOnly_data()
{
    QTest::addColumn<int>("homeType");
    QTest::addColumn<bool>("offered");
    QTest::newRow("fixed disk") << int(DriveFixed) << true;
    QTest::newRow("network share") << int(DriveRemote) << false;
    QTest::newRow("removable disk") << int(DriveRemovable) << false;
    QTest::newRow("optical disc") << int(DriveCdRom) << false;
}

void TestOutputDirCheck::homeFolderOfferedOnFixedVolumeOnly()
{
    QFETCH(int, homeType);
    QFETCH(bool, offered);
    const QString szGiven = path(QStringLiteral("out"));
    QDir().mkpath(szGiven);
    m_volumes->addVolume(path("out"), DriveFixed, 1);
    // The home folder is the root of its own volume, with room to spare.
    const QString szHome = path(QStringLiteral("home/"));
    // Seven times the threshold in each row, so the drive type alone decides whether it is
    // offered.
    m_volumes->addVolume(szHome, EmDriveType(homeType), 7 * kMiB100);
    answerNextDialog(QStringLiteral("right"));
    const QString szChosen = checkNow(szGiven, kMiB100, QString());
    QVERIFY(m_seen.shown);
    if (offered) {
        QCOMPARE(szChosen, szHome);
        QVERIFY(m_seen.text.contains(QDir::toNativeSeparators(szHome)));
    } else {
        // Nothing to recommend: only "continue" or "cancel"; the right button cancels.
        QCOMPARE(szChosen, QString());
        QVERIFY(!m_seen.text.contains(QDir::toNativeSeparators(szHome)));
        QCOMPARE(m_seen.right, QStringLiteral("取消处理"));
    }
}

void TestOutputDirCheck::mountInfoLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("rootPath");
    QTest::addColumn<bool>("writable");
    // %1 is the mount point, %2 its own options, %3 the file system type and %4 the source. The rw
    // at the end of the line is fixed, so a read-only row can be told by %2 alone.
    const QString szHead = QStringLiteral("36 35 98:0 / %1 %2 master:1 - %3 %4 rw");
    QTest::newRow("disk under /media") << szHead.arg("/media/u/data", "rw,noatime", "ext4", "/dev/sdz1") << true
                                       << "/media/u/data/" << true;
    QTest::newRow("read-only") << szHead.arg("/mnt/backup", "ro,noatime", "ext4", "/dev/sdz1") << true
                               << "/mnt/backup/" << false;
    // \040 is a blank written in octal, 4 * 8 = 32, and must come back as a blank in the root
    // path.
    QTest::newRow("escaped blank") << szHead.arg("/media/my\\040disk", "rw", "ext4", "/dev/sdz3") << true
                                   << "/media/my disk/" << true;
    QTest::newRow("stick under /run/media") << szHead.arg("/run/media/u/STICK", "rw", "vfat", "/dev/sdy1") << true
                                            << "/run/media/u/STICK/" << true;
    QTest::newRow("/mnt itself") << szHead.arg("/mnt", "rw", "xfs", "/dev/sdz4") << true << "/mnt/" << true;
    QTest::newRow("root") << szHead.arg("/", "rw", "overlay", "overlay") << false << "" << false;
    // ext4 like the first row, so the place /data is what rules it out; tmpfs under /mnt below is
    // ruled out by its type.
    QTest::newRow("system disk") << szHead.arg("/data", "rw,noatime", "ext4", "/dev/sdz1") << false << "" << false;
    QTest::newRow("overlay under /tmp") << szHead.arg("/tmp/velmo", "rw", "overlay", "overlay") << false << ""
                                        << false;
    QTest::newRow("memory under /mnt") << szHead.arg("/mnt/ram", "rw", "tmpfs", "tmpfs") << false << "" << false;
    // The folder must match up to a slash: /mediafiles begins with /media but does not lie in it.
    QTest::newRow("a name that only starts so") << szHead.arg("/mediafiles", "rw", "ext4", "/dev/sdz5") << false
                                                << "" << false;
    QTest::newRow("boot") << szHead.arg("/boot/efi", "rw", "vfat", "/dev/sdz2") << false << "" << false;
    QTest::newRow("proc") << szHead.arg("/proc", "rw", "proc", "proc") << false << "" << false;
    QTest::newRow("cgroup elsewhere") << szHead.arg("/mnt/cg", "rw", "cgroup2", "cgroup2") << false << "" << false;
    QTest::newRow("garbage") << "not a mountinfo line" << false << "" << false;
}

void TestOutputDirCheck::mountInfoLines()
{
    QFETCH(QString, line);
    QFETCH(bool, listed);
    QFETCH(QString, rootPath);
    QFETCH(bool, writable);
    VolumeEntry stVolume;
    // Works on one line of text, with no mount needed. stVolume is looked at just for a listed
    // line, so the last two columns of the other rows are not used.
    QCOMPARE(CLinuxVolumeInfo::volumeOfLine(line, CLinuxVolumeInfo::defaultMountFolders(), stVolume), listed);
    if (listed) {
        QCOMPARE(stVolume.rootPath, rootPath);
        QCOMPARE(stVolume.writable, writable);
    }
}

void TestOutputDirCheck::readOnlyVolumeNotOffered()
{
    const QString szGiven = path(QStringLiteral("out"));
    QDir().mkpath(szGiven);
    m_volumes->addVolume(path("out"), DriveFixed, 1);
    QDir().mkpath(path("ro"));
    QDir().mkpath(path("rw"));
    // Read-only with 50 times the threshold against 2: by room alone this one would be chosen.
    m_volumes->addVolume(path("ro/"), DriveFixed, 50 * kMiB100, false);
    m_volumes->addVolume(path("rw/"), DriveFixed, 2 * kMiB100);
    answerNextDialog(QStringLiteral("right"));
    QCOMPARE(checkNow(szGiven, kMiB100, QString()), path("rw/"));
}

// A disk mounted for the user whose server went away (an sshfs, a FUSE mount)
// answers no look at it: the check recommends the disk that answers and comes
// back, rather than waiting on it. Should the check wait after all, the mount
// is let go after a minute so the test can end, and the test fails.
void TestOutputDirCheck::unansweringMountNeverHoldsTheCheck()
{
    const QString szMedia = path(QStringLiteral("media"));
    const QString szScript = QStringLiteral(VELMO_SOURCE_DIR "/tests/support/unanswering_fs.py");
    const QString szGate = path(QStringLiteral("gate"));
    QCOMPARE(::mkfifo(QFile::encodeName(szGate).constData(), 0600), 0);
    // 2 to the 50th, 1 PiB, for the mounts to report as free. The check below asks for half of it,
    // 512 TiB, which the disk under the temporary folder is taken not to have, so the dialog
    // comes.
    const quint64 nLots = quint64(1) << 50;
    // The same script serves both mounts: given "-" it answers, given the gate's path it waits
    // there.
    CFuseMount disk(szScript, szMedia + QStringLiteral("/disk"), {QStringLiteral("-"), QString::number(nLots)});
    if (!disk.isMounted())
        QSKIP(qPrintable("No FUSE mount here (it takes /dev/fuse, root and python3-fusepy): " + disk.why()));
    CFuseMount stuck(szScript, szMedia + QStringLiteral("/stuck"), {szGate, QString::number(nLots)});
    // Where the first mount worked FUSE is at hand, so the second failing is a failure and no
    // reason to skip.
    QVERIFY2(stuck.isMounted(), qPrintable(stuck.why()));

    // Guards blReturned and blLetGo, which the test and the watching thread share.
    std::mutex stMutex;
    std::condition_variable stReturned;
    bool blReturned = false;
    bool blLetGo = false;
    const auto letGo = [&szGate] {
        // The file system waits for a writer to come and go.
        const int fd = ::open(QFile::encodeName(szGate).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    };
    std::thread stWatch([&] {
        std::unique_lock<std::mutex> lock(stMutex);
        // False just when the minute is over and blReturned is still unset; the predicate also
        // sorts out wake-ups without cause.
        if (!stReturned.wait_for(lock, std::chrono::seconds(60), [&] { return blReturned; })) {
            blLetGo = true;
            letGo();
        }
    });
    // Whatever happens, the look still waiting on it ends, and it can be unmounted.
    const auto cleanUp = qScopeGuard([&] {
        {
            std::lock_guard<std::mutex> lock(stMutex);
            blReturned = true;
        }
        stReturned.notify_all();
        // The lock is dropped before the join, as the thread needs it to wake up and end. letGo()
        // comes after, for a look that outlived the check.
        stWatch.join();
        letGo();
    });

    // Given media alone as the folder of mounts, so other disks mounted on the machine are not
    // candidates.
    CLinuxVolumeInfo native({szMedia});
    IVolumeInfo *lpFake = setVolumeInfo(&native);
    // Declared after native, so it runs first: the fake is back in place before native is
    // destroyed.
    const auto restore = qScopeGuard([lpFake] { setVolumeInfo(lpFake); });
    const QString szGiven = path(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(szGiven));
    answerNextDialog(QStringLiteral("right"));
    const QString szChosen = checkNow(szGiven, nLots / 2, QString());
    {
        std::lock_guard<std::mutex> lock(stMutex);
        blReturned = true;
        // On failure this returns, which releases the lock ahead of cleanUp, and cleanUp has to
        // take it.
        QVERIFY2(!blLetGo, "the check waited on a mount that does not answer");
    }
    QVERIFY(m_seen.shown);
    QCOMPARE(szChosen, disk.path() + QLatin1Char('/'));
}

// A place whose look never answers holds the check's answer until it is given
// up, never the caller: the caller's timers fire meanwhile, and the dialog,
// with nothing to recommend, comes after.
void TestOutputDirCheck::unansweringLookLeavesTheCallerAnswering()
{
    const QString szGiven = path(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(szGiven));
    CStuckVolumes stVolumes(2000);
    bool blTurnedMeanwhile = false;
    QTimer stTick;
    stTick.setInterval(10);
    connect(&stTick, &QTimer::timeout, this, [&] {
        // A tick counts just between the start of the look and the check's answer; ticks before or
        // after would show nothing.
        if (stVolumes.looksBegun() > 0 && stVolumes.checksAnswered() == 0)
            blTurnedMeanwhile = true;
    });
    stTick.start();
    answerNextDialog(QStringLiteral("left"));
    auto lpAnswer = std::make_shared<std::optional<QString>>();
    // Called directly and not through checkNow(), to see that it returns before there is an
    // answer.
    checkOutputDir(szGiven, kMiB100, QString(), this, [lpAnswer](const QString &szChecked) { *lpAnswer = szChecked; });
    QVERIFY(!lpAnswer->has_value());
    QTRY_VERIFY_WITH_TIMEOUT(lpAnswer->has_value(), 30000);
    QVERIFY2(blTurnedMeanwhile, "the caller waited for the look");
    QVERIFY(m_seen.shown);
    // The text of form 3: the place that did not answer is left out, so there is nothing to
    // recommend.
    QCOMPARE(m_seen.text, QStringLiteral("输出目录剩余空间不足，继续处理可能导致部分任务失败"));
    QCOMPARE(**lpAnswer, szGiven);
    // One look for one check: the place is not asked a second time within it.
    QCOMPARE(stVolumes.checks(), 1);
    QCOMPARE(stVolumes.looksBegun(), 1);
}

// The same without a mount, which takes root: a look standing in for the
// system's that answers nothing until let go. The list comes back without the
// place; should it wait after all, the look is let go after a minute so the test
// can end, and the test fails.
void TestOutputDirCheck::unansweringLookNeverHoldsTheList()
{
    // Shared with the look's thread, which may outlive the test.
    struct CGate
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
        bool returned = false;
    };
    const auto lpGate = std::make_shared<CGate>();
    // Holds a copy of the pointer, so the gate lives at least as long as the function waiting on
    // it.
    const auto fnLook = [lpGate](const QString &, bool, VolumeEntry &) {
        std::unique_lock<std::mutex> lock(lpGate->mutex);
        lpGate->changed.wait(lock, [&] { return lpGate->open; });
        return true;
    };
    bool blLetGo = false;
    std::thread stWatch([&] {
        std::unique_lock<std::mutex> lock(lpGate->mutex);
        // In time or not, the gate opens afterwards, so the look can end; blLetGo records the late
        // case.
        if (!lpGate->changed.wait_for(lock, std::chrono::seconds(60), [&] { return lpGate->returned; }))
            blLetGo = true;
        lpGate->open = true;
        lpGate->changed.notify_all();
    });
    // With no mount folders given, the home folder is the one place left to look at, and its look
    // hangs.
    const QList<VolumeEntry> stVolumes = CLinuxVolumeInfo({}, 50, fnLook).userVolumes();
    {
        std::lock_guard<std::mutex> lock(lpGate->mutex);
        lpGate->returned = true;
    }
    lpGate->changed.notify_all();
    stWatch.join();
    // Read without the lock: after the join the thread can no longer write it.
    QVERIFY2(!blLetGo, "the list waited on a look that does not answer");
    QVERIFY(stVolumes.isEmpty());
    // Once its look has answered, the place is looked at again.
    QTRY_VERIFY(!CLinuxVolumeInfo(QStringList()).userVolumes().isEmpty());
}

void TestOutputDirCheck::nativeVolumes()
{
    // Reads the real mounts of the machine, so the tests below hold for whatever is mounted and
    // name no disk.
    CLinuxVolumeInfo native;
    const QList<VolumeEntry> stVolumes = native.userVolumes();
    // The home folder first, then the disks mounted for the user.
    QVERIFY(!stVolumes.isEmpty());
    QCOMPARE(stVolumes.first().rootPath, QDir::homePath() + QLatin1Char('/'));
    QVERIFY(stVolumes.first().driveType != DriveNoRootDir);
    for (const VolumeEntry &stVolume : stVolumes) {
        QVERIFY2(stVolume.rootPath.endsWith(QLatin1Char('/')), qPrintable(stVolume.rootPath));
        QVERIFY2(QFileInfo(stVolume.rootPath).isDir(), qPrintable(stVolume.rootPath));
    }
    // From the second on, as the home folder may lie anywhere. /mnt itself passes too, since its
    // root path is "/mnt/".
    for (const VolumeEntry &stVolume : stVolumes.mid(1)) {
        QVERIFY2(stVolume.rootPath.startsWith(QLatin1String("/media/")) || stVolume.rootPath.startsWith(QLatin1String("/run/media/"))
                     || stVolume.rootPath.startsWith(QLatin1String("/mnt/")),
                 qPrintable(stVolume.rootPath));
    }
    QVERIFY(native.bytesAvailable(m_dir->path()) > 0);
    // A folder that does not exist has no room and, two lines on, takes no writing; neither answer
    // is borrowed from a parent that exists.
    QCOMPARE(native.bytesAvailable(path(QStringLiteral("no/such/folder"))), quint64(0));
    QVERIFY(native.mayWriteInto(m_dir->path()));
    QVERIFY(!native.mayWriteInto(path(QStringLiteral("no/such/folder"))));
}

void TestOutputDirCheck::uncreatableFolderGivesForm2()
{
    // A file where a parent folder would have to be.
    const QString szGiven = path(QStringLiteral("cannot/make"));
    // With a file named cannot, the folder cannot/make is impossible even for root, so no refusal
    // has to be set in a fake.
    QVERIFY(TestFiles::write(path(QStringLiteral("cannot")), "a file"));
    QDir().mkpath(path("d"));
    m_volumes->addVolume(path("d/"), DriveFixed, 3 * kMiB100);
    answerNextDialog(QStringLiteral("right"));
    QCOMPARE(checkNow(szGiven, kMiB100, QString()), path("d/"));
    // Just the start is compared, as the system's reason follows it.
    QVERIFY(m_seen.text.startsWith(QStringLiteral("当前路径无法创建")));
    QVERIFY(!QFileInfo::exists(szGiven));
}

void TestOutputDirCheck::dialogDragsByTitleOnly_data()
{
    QTest::addColumn<QPoint>("press"); // in the dialog's coordinates
    QTest::addColumn<bool>("moves");
    // Both points share x = 100, so the height alone tells them apart.
    QTest::newRow("title strip") << QPoint(100, 25) << true;
    QTest::newRow("text area") << QPoint(100, 110) << false;
}

void TestOutputDirCheck::dialogDragsByTitleOnly()
{
    QFETCH(QPoint, press);
    QFETCH(bool, moves);
    CQDlgDiskCheck dialog;
    dialog.move(200, 150);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Read back once the window is up, as a window manager may have put it elsewhere than 200,150.
    const QPoint stStart = dialog.pos();
    const QPoint stGlobal = dialog.mapToGlobal(press);
    // Sent straight to the dialog, so neither the real pointer nor a child widget under the point
    // plays a part.
    QMouseEvent down(QEvent::MouseButtonPress, press, stGlobal, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &down);
    // No button causes a move, hence NoButton; the left button still held goes in the argument
    // after it.
    QMouseEvent drag(QEvent::MouseMove, press + QPoint(30, 40), stGlobal + QPoint(30, 40), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &drag);
    // From 200,150 a drag by 30,40 ends at 230,190; pressed in the text area, the dialog stays at
    // 200,150.
    QCOMPARE(dialog.pos(), moves ? stStart + QPoint(30, 40) : stStart);
    QMouseEvent up(QEvent::MouseButtonRelease, press, stGlobal, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &up);
    // The left button is still given as held, yet the release above has ended the drag. Were the
    // drag still on, the dialog would follow to 60,60 from its start.
    QMouseEvent after(QEvent::MouseMove, press, stGlobal + QPoint(60, 60), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&dialog, &after);
    QCOMPARE(dialog.pos(), moves ? stStart + QPoint(30, 40) : stStart);
    dialog.close();
}

// The test class has Q_OBJECT and is defined in this source, so moc's output has to be included
// after it.
QTEST_MAIN(TestOutputDirCheck)
#include "tst_outputdircheck.moc"
