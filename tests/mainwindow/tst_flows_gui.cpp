#include "CQDlgFail.h"
#include "CQDlgSuccess.h"
#include "CQToast.h"
#include "CWorkerProgress.h"
#include "FileInfoOperator.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "ProgressDialog.h"
#include "support/FormTestSupport.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WorkerTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QtTest>
#include <memory>

using namespace FileTableLayout;

// Whole runs on the real window over real temporary folders: start, progress,
// finish, toasts and result dialogs, undo; file contents checked on disk.
class TestFlows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void renameInPlaceAndUndo();
    void moveIntoProductFolderAndUndo();
    void copyAndUndoRemovesOnlyCopies();
    void clash_data();
    void clash();
    void cancelledCopyKeepsTheWindowLocked();
    void timeChangeAndUndo();
    void exportNamesToText();
    void createFoldersThenFiles();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    // Writes files of these names, each holding its own name, and lists them in
    // the rename table with the new names given (none: as the preview makes them).
    QStringList listRenameFiles(const QStringList &stNames, const QStringList &stNewNames = {});
    // Clicks the start button and waits until the run's progress has ended.
    void startAndWait();
    // Confirms the undo and waits until it has ended.
    void undoAndWait();
    // Texts of the toasts on screen, line by line.
    QStringList toastLines() const;
    QStringList columnTexts(int nColumn) const;
    QList<int> statuses() const;
    QString path(const QString &szName) const { return m_dir->filePath(szName); }
    // With VELMO_SHOTS_DIR set, a picture of the whole screen (toasts and dialogs included).
    void shot(const QString &szName) const;
    // The result dialog on screen, null when none is.
    template <typename Dialog>
    Dialog *shownResult() const;

    std::unique_ptr<CWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
QStringList entriesOf(const QString &szDir)
{
    return QDir(szDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}
}

void TestFlows::initTestCase()
{
    FormTest::watchForProblems();
}

void TestFlows::init()
{
    m_fixture = std::make_unique<CWindowFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_fixture->showAt());
    operParamStore().businessType = BusinessRenameFile;
    for (int nType = BusinessRenameFile; nType <= BusinessCreateFile; ++nType)
        WorkerTestSupport::resetTable(*operParamStore().table(nType));
}

void TestFlows::cleanup()
{
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CQToast *>(lpWidget) || qobject_cast<CQDlgRunResult *>(lpWidget))
            lpWidget->close();
    }
    m_fixture.reset();
    QVERIFY(FormTest::problems().isEmpty());
}

QStringList TestFlows::listRenameFiles(const QStringList &stNames, const QStringList &stNewNames)
{
    QStringList stPaths;
    for (int i = 0; i < stNames.size(); ++i) {
        const QString szPath = path(stNames.at(i));
        TestFiles::write(szPath, stNames.at(i).toUtf8());
        WorkerTestSupport::listEntry(*operParamStore().table(BusinessRenameFile), szPath, stNewNames.value(i));
        stPaths.append(szPath);
    }
    if (stNewNames.isEmpty())
        window()->updatePreview(true);
    // Listed behind the window's back: the bar learns of rows only from an addition.
    m_fixture->widget<QPushButton>("btnStartOperation")->setEnabled(true);
    return stPaths;
}

void TestFlows::startAndWait()
{
    QTest::mouseClick(m_fixture->widget<QPushButton>("btnStartOperation"), Qt::LeftButton);
    CWorkerProgress *lpProgress = operParamStore().businessType == BusinessCreateFile
                                      ? window()->createProgress() : window()->operationProgress();
    QTRY_VERIFY_WITH_TIMEOUT(!lpProgress->isRunning(), 30000);
    QVERIFY(!lpProgress->widget()->isVisible());
}

void TestFlows::undoAndWait()
{
    auto *lpUndo = m_fixture->widget<QPushButton>("btnUndo");
    QVERIFY(lpUndo->isEnabled());
    answerNextModal("btnOK");
    lpUndo->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window()->operationProgress()->isRunning(), 30000);
}

void TestFlows::shot(const QString &szName) const
{
    const QString szDir = qEnvironmentVariable("VELMO_SHOTS_DIR");
    if (szDir.isEmpty())
        return;
    QDir().mkpath(szDir);
    QTest::qWait(100);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(szDir).filePath(szName + ".png"));
}

QStringList TestFlows::toastLines() const
{
    QStringList stLines;
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        if (!qobject_cast<CQToast *>(lpWidget) || !lpWidget->isVisible())
            continue;
        for (const QLabel *lpLabel : lpWidget->findChildren<QLabel *>()) {
            if (!lpLabel->text().isEmpty())
                stLines.append(lpLabel->text());
        }
    }
    return stLines;
}

QStringList TestFlows::columnTexts(int nColumn) const
{
    const QAbstractItemModel *lpProxy = window()->currentProxyModel();
    QStringList stTexts;
    for (int i = 0; i < lpProxy->rowCount(); ++i)
        stTexts.append(lpProxy->index(i, nColumn).data().toString());
    return stTexts;
}

QList<int> TestFlows::statuses() const
{
    const CFileTable &stTable = *operParamStore().currentTable();
    return WorkerTestSupport::rowStatuses(*stTable.model(), stTable.statusColumn(), stTable.record().runId);
}

void TestFlows::renameInPlaceAndUndo()
{
    WorkerTestSupport::numberedCustomName(renameFileParam(), "pic");
    listRenameFiles({"a1.txt", "a2.txt", "a10.txt"});
    QCOMPARE(columnTexts(Rename::NewName), (QStringList{"pic1.txt", "pic2.txt", "pic3.txt"}));
    const quint32 nRunId = renameFileParam().runId;

    startAndWait();
    QCOMPARE(entriesOf(m_dir->path()), (QStringList{"pic1.txt", "pic2.txt", "pic3.txt"}));
    QCOMPARE(TestFiles::read(path("pic3.txt")), QByteArray("a10.txt"));
    QCOMPARE(renameFileParam().runId, nRunId + 1);
    QCOMPARE(columnTexts(Rename::OldName), (QStringList{"pic1.txt", "pic2.txt", "pic3.txt"}));
    QCOMPARE(statuses(), (QList<int>{StatusSuccess, StatusSuccess, StatusSuccess}));
    QCOMPARE(toastLines(), QStringList{CFramelessWindow::tr("Renaming file successful")});
    QVERIFY(m_fixture->widget<QPushButton>("btnUndo")->isEnabled());
    QVERIFY(!window()->busy()->isBusy());

    undoAndWait();
    QCOMPARE(entriesOf(m_dir->path()), (QStringList{"a1.txt", "a10.txt", "a2.txt"}));
    QCOMPARE(TestFiles::read(path("a10.txt")), QByteArray("a10.txt"));
    QCOMPARE(columnTexts(Rename::OldName), (QStringList{"a1.txt", "a2.txt", "a10.txt"}));
    QCOMPARE(statuses(), (QList<int>{StatusPending, StatusPending, StatusPending}));
    QVERIFY(renameFileParam().files.contains(path("a10.txt")));
    QVERIFY(!renameFileParam().files.contains(path("pic3.txt")));
    QVERIFY(!m_fixture->widget<QPushButton>("btnUndo")->isEnabled());
}

void TestFlows::moveIntoProductFolderAndUndo()
{
    QTemporaryDir stOut;
    OperParam &rec = renameFileParam();
    WorkerTestSupport::numberedCustomName(rec, "pic");
    rec.saveAsType = EmSaveAsType::Move;
    rec.saveToDir = stOut.path();
    operParamStore().autoCreateDir = true;
    listRenameFiles({"x.txt", "y.txt"});

    startAndWait();
    const QString szProduct = QDir(stOut.path()).filePath(CFramelessWindow::tr("Tolvane"));
    QCOMPARE(entriesOf(szProduct), (QStringList{"pic1.txt", "pic2.txt"}));
    QCOMPARE(TestFiles::read(QDir(szProduct).filePath("pic2.txt")), QByteArray("y.txt"));
    QVERIFY(entriesOf(m_dir->path()).isEmpty());
    // The record keeps the folder as chosen; the product folder is added at each run.
    QCOMPARE(rec.saveToDir, stOut.path());
    QCOMPARE(columnTexts(Rename::Location).value(0), QDir::toNativeSeparators(szProduct) + QDir::separator());

    undoAndWait();
    QCOMPARE(entriesOf(m_dir->path()), (QStringList{"x.txt", "y.txt"}));
    QCOMPARE(TestFiles::read(path("y.txt")), QByteArray("y.txt"));
    QVERIFY(entriesOf(szProduct).isEmpty());
    QCOMPARE(columnTexts(Rename::Location).value(0), QDir::toNativeSeparators(m_dir->path()) + QDir::separator());
}

void TestFlows::copyAndUndoRemovesOnlyCopies()
{
    QTemporaryDir stOut;
    TestFiles::write(QDir(stOut.path()).filePath("mine.txt"), "kept");
    OperParam &rec = renameFileParam();
    WorkerTestSupport::numberedCustomName(rec, "pic");
    rec.saveAsType = EmSaveAsType::Copy;
    rec.saveToDir = stOut.path();
    listRenameFiles({"x.txt", "y.txt"});

    startAndWait();
    QCOMPARE(entriesOf(stOut.path()), (QStringList{"mine.txt", "pic1.txt", "pic2.txt"}));
    QCOMPARE(TestFiles::read(QDir(stOut.path()).filePath("pic1.txt")), QByteArray("x.txt"));
    QCOMPARE(entriesOf(m_dir->path()), (QStringList{"x.txt", "y.txt"}));
    // The label shows the folder the run wrote into.
    QCOMPARE(m_fixture->widget<QLabel>("labelSaveToDir")->toolTip(), QDir::toNativeSeparators(stOut.path()));
    QCOMPARE(columnTexts(Rename::OldName), (QStringList{"x.txt", "y.txt"}));

    undoAndWait();
    QCOMPARE(entriesOf(stOut.path()), QStringList{"mine.txt"});
    QCOMPARE(TestFiles::read(QDir(stOut.path()).filePath("mine.txt")), QByteArray("kept"));
    QCOMPARE(entriesOf(m_dir->path()), (QStringList{"x.txt", "y.txt"}));
    QCOMPARE(statuses(), (QList<int>{StatusPending, StatusPending}));
}

void TestFlows::clash_data()
{
    QTest::addColumn<bool>("autoRename");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<int>>("rowStatuses");
    QTest::addColumn<QStringList>("toast");
    QTest::newRow("renumbered") << true << QStringList{"b(1).txt", "b.txt", "d.txt"}
                                << QList<int>{StatusSuccess, StatusSuccess}
                                << QStringList{CFramelessWindow::tr("Renaming file successful")};
    QTest::newRow("refused") << false << QStringList{"a.txt", "b.txt", "d.txt"}
                             << QList<int>{StatusFailure, StatusSuccess}
                             << QStringList{CFramelessWindow::tr("Succeed to rename %1 files!").arg(1),
                                            CFramelessWindow::tr("Failed to rename %1 files!").arg(1)};
}

void TestFlows::clash()
{
    QFETCH(bool, autoRename);
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, rowStatuses);
    QFETCH(QStringList, toast);
    TestFiles::write(path("b.txt"), "the target");
    renameFileParam().ruleFlags = EmRuleFlag::NameRule;
    operParamStore().autoRename = autoRename;
    listRenameFiles({"a.txt", "c.txt"}, {"b.txt", "d.txt"});

    startAndWait();
    QCOMPARE(entriesOf(m_dir->path()), entries);
    QCOMPARE(TestFiles::read(path("b.txt")), QByteArray("the target"));
    QCOMPARE(statuses(), rowStatuses);
    if (!autoRename)
        QVERIFY(!columnTexts(Rename::Status).value(0).isEmpty());
    QCOMPARE(toastLines(), toast);
    shot(QStringLiteral("rename_clash_") + QTest::currentDataTag());
}

template <typename Dialog>
Dialog *TestFlows::shownResult() const
{
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        if (auto *lpDialog = qobject_cast<Dialog *>(lpWidget); lpDialog && lpDialog->isVisible())
            return lpDialog;
    }
    return nullptr;
}

void TestFlows::cancelledCopyKeepsTheWindowLocked()
{
    const int nCount = 5000;
    QTemporaryDir stOut;
    OperParam &rec = renameFileParam();
    WorkerTestSupport::numberedCustomName(rec, "c");
    rec.saveAsType = EmSaveAsType::Copy;
    rec.saveToDir = stOut.path();
    QStringList stNames;
    for (int i = 0; i < nCount; ++i)
        stNames.append(QString::asprintf("f%04d.txt", i));
    listRenameFiles(stNames);

    FileInfoOperator *lpOperator = window()->fileOperator();
    CWorkerProgress *lpProgress = window()->operationProgress();
    QTest::mouseClick(m_fixture->widget<QPushButton>("btnStartOperation"), Qt::LeftButton);
    while (lpOperator->processedCount() == 0 && lpProgress->isRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    lpProgress->widget()->close();
    // Asked to stop, the dialog stays up and the window stays locked until the worker's result.
    const bool blStillRunning = lpProgress->isRunning();
    if (blStillRunning) {
        QVERIFY(lpProgress->widget()->isVisible());
        QVERIFY(qobject_cast<ProgressDialog *>(lpProgress->widget())->isStopping());
        QVERIFY(window()->busy()->isBusy());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!lpProgress->isRunning(), 60000);
    const int nProcessed = lpOperator->processedCount();
    if (!blStillRunning || nProcessed == nCount)
        QSKIP("the copy ended before the cancel reached it");

    // Every copy made is a whole copy of its row's file, and its row says so.
    const QStringList stCopies = entriesOf(stOut.path());
    QCOMPARE(stCopies.size(), nProcessed);
    QCOMPARE(statuses().count(StatusSuccess), nProcessed);
    QCOMPARE(TestFiles::read(QDir(stOut.path()).filePath(QStringLiteral("c%1.txt").arg(nProcessed))),
             stNames.at(nProcessed - 1).toUtf8());
    QCOMPARE(entriesOf(m_dir->path()), stNames);
    QVERIFY(toastLines().isEmpty());

    undoAndWait();
    QVERIFY(entriesOf(stOut.path()).isEmpty());
    QCOMPARE(entriesOf(m_dir->path()), stNames);
    QCOMPARE(TestFiles::read(path(stNames.first())), stNames.first().toUtf8());
}

void TestFlows::timeChangeAndUndo()
{
    operParamStore().businessType = BusinessFileTime;
    const QString szPath = path("t.txt");
    TestFiles::write(szPath, "times");
    const QDateTime dtBefore = QFileInfo(szPath).lastModified();
    WorkerTestSupport::listEntry(*operParamStore().table(BusinessFileTime), szPath);
    m_fixture->widget<QPushButton>("btnStartOperation")->setEnabled(true);
    TimeAttrOperParam &rec = fileTimeAttrParam();
    const QDateTime dtWanted(QDate(2001, 2, 3), QTime(4, 5, 6));
    rec.ruleFlags = EmRuleFlag::Times;
    rec.timeAttrFlags = EmTimeAttr::Modified;
    rec.modifiedTime = dtWanted;
    // The panel's time is what the rule slots collect.
    m_fixture->widget<QDateTimeEdit>("editFileAttrModificationTime")->setDateTime(dtWanted);
    m_fixture->widget<QCheckBox>("checkFileAttrModificationTime")->setChecked(true);

    startAndWait();
    QCOMPARE(QFileInfo(szPath).lastModified(), dtWanted);
    QCOMPARE(statuses(), QList<int>{StatusSuccess});
    QCOMPARE(toastLines(), QStringList{CFramelessWindow::tr("Modify file successful")});
    QVERIFY(!m_fixture->widget<QCheckBox>("checkFileAttrModificationTime")->isChecked());
    QVERIFY(m_fixture->widget<QPushButton>("btnUndo")->isEnabled());

    undoAndWait();
    QCOMPARE(QFileInfo(szPath).lastModified().toSecsSinceEpoch(), dtBefore.toSecsSinceEpoch());
    QCOMPARE(window()->fileModel(BusinessFileTime)->item(0, Time::Modified)->data(ShownTimeRole).toDateTime()
                 .toSecsSinceEpoch(),
             dtBefore.toSecsSinceEpoch());
    QCOMPARE(statuses(), QList<int>{StatusPending});
}

void TestFlows::exportNamesToText()
{
    operParamStore().businessType = BusinessExtractFile;
    QTemporaryDir stOut;
    ExtractOperParam &rec = extractFileNameParam();
    rec.exportDir = stOut.path();
    rec.exportName = QStringLiteral("names");
    rec.exportExt = QStringLiteral("txt");
    rec.exportFormat = EmExportFormat::Text;
    rec.ruleFlags = EmRuleFlag::ExportPath;
    QStandardItemModel *lpModel = window()->fileModel(BusinessExtractFile);
    for (const QString &szName : {QStringLiteral("one.txt"), QStringLiteral("two.md")}) {
        TestFiles::write(path(szName), "x");
        auto *lpName = new QStandardItem(szName);
        lpName->setData(path(szName), PathRole);
        auto *lpStatus = new QStandardItem;
        lpStatus->setData(StatusPending, StatusRole);
        lpModel->appendRow({lpName, new QStandardItem(QDir::toNativeSeparators(path(szName))), new QStandardItem,
                            new QStandardItem, lpStatus, new QStandardItem});
    }
    m_fixture->widget<QPushButton>("btnStartOperation")->setEnabled(true);

    startAndWait();
    const QString szFile = QDir(stOut.path()).filePath("names.txt");
    QCOMPARE(TestFiles::read(szFile), ("one  " + QDir::toNativeSeparators(path("one.txt")) + "\r\ntwo  "
                                       + QDir::toNativeSeparators(path("two.md")) + "\r\n").toUtf8());
    QCOMPARE(statuses(), (QList<int>{StatusSuccess, StatusSuccess}));
    auto *lpDialog = shownResult<CQDlgSuccess>();
    QVERIFY(lpDialog);
    QVERIFY(lpDialog->findChild<QLabel *>("labelDetail")->text().isEmpty());
    shot(QStringLiteral("export_success"));
    lpDialog->findChild<QPushButton *>("btnOpenFolder")->click();
    QCOMPARE(m_fixture->revealer.calls, QStringList{"select:" + QDir::toNativeSeparators(szFile)});
}

void TestFlows::createFoldersThenFiles()
{
    operParamStore().businessType = BusinessCreateFile;
    QTemporaryDir stOut;
    CreateOperParam &rec = createFileParam();
    rec.createDir = stOut.path();
    rec.createType = EmCreateType::Folder;
    WorkerTestSupport::numberedCustomName(rec, "new");
    window()->setCreateRowCount(3, true);
    m_fixture->widget<QPushButton>("btnStartOperation")->setEnabled(true);

    startAndWait();
    QCOMPARE(entriesOf(stOut.path()), (QStringList{"new1", "new2", "new3"}));
    QVERIFY(QFileInfo(QDir(stOut.path()).filePath("new2")).isDir());
    auto *lpDialog = shownResult<CQDlgSuccess>();
    QVERIFY(lpDialog);
    lpDialog->findChild<QPushButton *>("btnOpenFolder")->click();
    QCOMPARE(m_fixture->revealer.calls.value(0), "open:" + QDir::toNativeSeparators(stOut.path()));

    rec.createType = EmCreateType::Txt;
    rec.createExtensions.insert(EmCreateType::Txt, QStringLiteral("txt"));
    rec.name.numCurrent = kNoNumber;
    window()->setCreateRowCount(3, true);
    startAndWait();
    QCOMPARE(entriesOf(stOut.path()), (QStringList{"new1", "new1.txt", "new2", "new2.txt", "new3", "new3.txt"}));
    QVERIFY(TestFiles::read(QDir(stOut.path()).filePath("new3.txt")).isEmpty());

    // Every folder is there already: nothing is made and the failure dialog says so.
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CQDlgRunResult *>(lpWidget))
            lpWidget->close();
    }
    rec.createType = EmCreateType::Folder;
    rec.name.numCurrent = kNoNumber;
    window()->setCreateRowCount(3, true);
    startAndWait();
    QCOMPARE(entriesOf(stOut.path()).size(), 6);
    QCOMPARE(statuses(), (QList<int>{StatusFailure, StatusFailure, StatusFailure}));
    QVERIFY(shownResult<CQDlgFail>());
    shot(QStringLiteral("create_failed"));

    // A PDF is made from a template only: without one nothing starts.
    rec.createType = EmCreateType::Pdf;
    const quint32 nRunId = rec.runId;
    QTest::mouseClick(m_fixture->widget<QPushButton>("btnStartOperation"), Qt::LeftButton);
    QVERIFY(!window()->createProgress()->isRunning());
    QCOMPARE(toastLines(), QStringList{QString::fromUtf8("请导入模板文件")});
    QCOMPARE(rec.runId, nRunId);
}

VELMO_FORM_TEST_MAIN(TestFlows)
#include "tst_flows_gui.moc"
