#include "CQDlgRunResult.h"
#include "CQToast.h"
#include "CRowSteps.h"
#include "FileTableLayout.h"
#include "CWorkerProgress.h"
#include "FileInfoOperator.h"
#include "OperParamStore.h"
#include "RunResultDialog.h"
#include "support/CFakeFileSystem.h"
#include "support/FormTestSupport.h"
#include "support/Shots.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>
#include <QTextEdit>
#include <QtTest>
#include <memory>

// A rename run of the real window and its undo stopped by the user, before the
// job was taken and midway: what was left stays, and the window says how far
// it went.
class TestStoppedRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void stoppedRunIsReported_data();
    void stoppedRunIsReported();
    void stoppedExportMarksNoRow();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    // Makes the files of kNames in stDir and lists them in the window.
    void listNames(const QTemporaryDir &stDir);

    // Records the lines of every toast as it is shown.
    struct ToastRecorder : QObject
    {
        bool eventFilter(QObject *lpObject, QEvent *lpEvent) override
        {
            if (lpEvent->type() == QEvent::Show && qobject_cast<CQToast *>(lpObject)) {
                for (const QLabel *lpLabel : lpObject->findChildren<QLabel *>()) {
                    if (!lpLabel->text().isEmpty())
                        lines.append(lpLabel->text());
                }
            }
            return false;
        }
        QStringList lines;
    };

    std::unique_ptr<CWindowFixture> m_fixture;
    ToastRecorder m_toasts;
};

namespace {
const QStringList kNames{"a.txt", "b.txt", "c.txt"};

// Asks the window's worker to stop, as the cancel button does, once it has
// renamed nAfter entries.
class CStoppingFileSystem : public CFakeFileSystem
{
public:
    CStoppingFileSystem(FileInfoOperator &stWorker, int nAfter) : m_worker(stWorker), m_after(nAfter) {}
    int moveFile(const QString &szExisting, const QString &szNew) override
    {
        return moved(CFakeFileSystem::moveFile(szExisting, szNew));
    }
    int moveIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven, const CHeldFolder &stTo,
               const QString &szNewName, CEntryId *lpMoved) override
    {
        return moved(CFakeFileSystem::moveIn(stFrom, szName, stProven, stTo, szNewName, lpMoved));
    }

private:
    int moved(int nCode)
    {
        if (++m_moves == m_after)
            m_worker.disableOperation();
        return nCode;
    }

    FileInfoOperator &m_worker;
    int m_after;
    int m_moves = 0;
};

QStringList entriesOf(const QString &szDir)
{
    return QDir(szDir).entryList(QDir::Files, QDir::Name);
}
} // namespace

void TestStoppedRun::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    qApp->installEventFilter(&m_toasts);
    m_fixture = std::make_unique<CWindowFixture>();
    QVERIFY(m_fixture->showAt());
    operParamStore().businessType = BusinessRenameFile;
    m_fixture->widget<QRadioButton>("radioSeqNumPosEnd")->click();
}

void TestStoppedRun::cleanupTestCase()
{
    m_fixture.reset();
    QVERIFY(FormTest::problems().isEmpty());
}

void TestStoppedRun::listNames(const QTemporaryDir &stDir)
{
    QStringList stPaths;
    for (const QString &szName : kNames) {
        QVERIFY(TestFiles::write(stDir.filePath(szName), szName.toUtf8()));
        stPaths.append(stDir.filePath(szName));
    }
    window()->addPaths(stPaths, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(!window()->parseProgress()->isRunning(), 30000);
    QTRY_COMPARE(window()->currentProxyModel()->rowCount(), kNames.size());
}

void TestStoppedRun::stoppedRunIsReported_data()
{
    QTest::addColumn<bool>("undo"); // the stopped job is the undo of a whole run
    QTest::addColumn<int>("stopAfter"); // renames before the stop; 0: before the job is taken
    QTest::addColumn<bool>("whileRead"); // the stop comes while the run's rows are still read, a row a turn
    QTest::newRow("before the job is taken") << false << 0 << false;
    QTest::newRow("while the rows are read") << false << 0 << true;
    QTest::newRow("after the first entry") << false << 1 << false;
    QTest::newRow("undo, after the first entry") << true << 1 << false;
}

void TestStoppedRun::stoppedRunIsReported()
{
    QFETCH(bool, undo);
    QFETCH(int, stopAfter);
    QFETCH(bool, whileRead);
    QTemporaryDir stDir;
    // The list emptied as the user does, then a custom name, numbered after it.
    window()->clearAllFiles();
    auto *lpName = m_fixture->widget<QTextEdit>("editBaseNameNew");
    lpName->clear();
    lpName->setFocus();
    lpName->insertPlainText(QStringLiteral("n"));
    listNames(stDir);
    if (QTest::currentTestFailed())
        return;

    FileInfoOperator *lpWorker = window()->fileOperator();
    CWorkerProgress *lpProgress = window()->operationProgress();
    if (undo) {
        QTest::mouseClick(m_fixture->widget<QPushButton>("btnStartOperation"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!lpProgress->isRunning(), 30000);
        QCOMPARE(lpWorker->processedCount(), kNames.size());
    }
    CStoppingFileSystem stFake(*lpWorker, stopAfter);
    // The worker's thread held, so that the request waits to be taken.
    QSemaphore stHeld;
    QSemaphore stRelease;
    if (stopAfter == 0 && !whileRead) {
        QMetaObject::invokeMethod(lpWorker, [&]() { stHeld.release(); stRelease.acquire(); }, Qt::QueuedConnection);
        QVERIFY(stHeld.tryAcquire(1, 5000));
    }
    const auto stLimits = qScopeGuard([nRows = CRowSteps::rowsPerStep(), nMs = CRowSteps::turnMs()] {
        CRowSteps::setStepLimits(nRows, nMs);
    });
    if (whileRead)
        CRowSteps::setStepLimits(1, 0);
    m_toasts.lines.clear();
    if (undo) {
        const CModalWatch stConfirm = answerNextModal("btnOK");
        m_fixture->widget<QPushButton>("btnUndo")->click();
    } else {
        QTest::mouseClick(m_fixture->widget<QPushButton>("btnStartOperation"), Qt::LeftButton);
    }
    QVERIFY(lpProgress->isRunning());
    if (stopAfter == 0) {
        // The user closes the progress before the worker has taken the run.
        QVERIFY(!whileRead || !window()->rowsSettled());
        lpProgress->widget()->close();
        if (!whileRead)
            stRelease.release();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!lpProgress->isRunning(), 30000);

    // What the stop left is untouched, and the window says so.
    QCOMPARE(lpWorker->processedCount(), stopAfter);
    const QStringList stLeft = entriesOf(stDir.path());
    QCOMPARE(stLeft.size(), kNames.size());
    int nUnrenamed = 0;
    for (const QString &szName : kNames)
        nUnrenamed += stLeft.contains(szName) ? 1 : 0;
    // An undo stopped after its first entry (the last renamed) brought one back.
    QCOMPARE(nUnrenamed, undo ? stopAfter : kNames.size() - stopAfter);
    QTRY_COMPARE(m_toasts.lines, QStringList{RunResultDialog::stoppedText(stopAfter, kNames.size())});
    QVERIFY(m_toasts.lines.first().contains(QStringLiteral("已停止")));

    const QRect stWindow = window()->frameGeometry();
    QVERIFY(window()->screen()
                ->grabWindow(0, stWindow.x(), stWindow.y(), stWindow.width(), stWindow.height())
                .save(QDir(shotsDir(QStringLiteral("stoppedrun")))
                          .filePath(QStringLiteral("stopped_%1after_%2.png")
                                        .arg(undo ? QStringLiteral("undo_") : QString())
                                        .arg(stopAfter))));
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CQToast *>(lpWidget))
            lpWidget->close();
    }
}

// An export stopped before its first row, after a whole one: nothing is left
// under the new name, and the rows do not read as written by it.
void TestStoppedRun::stoppedExportMarksNoRow()
{
    QTemporaryDir stDir, stOut;
    QVERIFY(stDir.isValid() && stOut.isValid());
    m_fixture->widget<QPushButton>("btnPageExtractFileName")->click();
    QCOMPARE(operParamStore().businessType, BusinessExtractFile);
    window()->clearAllFiles();
    operParamStore().autoCreateDir = false;
    auto &stRec = static_cast<ExtractOperParam &>(*operParamStore().param(BusinessExtractFile));
    {
        const CRecordLock stLock(stRec);
        stRec.exportDir = stOut.path();
    }
    listNames(stDir);
    if (QTest::currentTestFailed())
        return;
    const CQFileRowStore *lpModel = window()->fileModel(BusinessExtractFile);
    const auto fnMarkedRows = [&]() {
        int nMarked = 0;
        for (int r = 0; r < lpModel->rowCount(); ++r) {
            const QVariant stRunId = lpModel->value(r, FileTableLayout::Extract::Status, FileTableLayout::RunIdRole);
            nMarked += stRunId.isValid() && stRunId.toUInt() == stRec.runId ? 1 : 0;
        }
        return nMarked;
    };

    CWorkerProgress *lpProgress = window()->operationProgress();
    QTest::mouseClick(m_fixture->widget<QPushButton>("btnStartOperation"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!lpProgress->isRunning(), 30000);
    const QStringList stWritten = entriesOf(stOut.path());
    QCOMPARE(stWritten.size(), 1);
    QTRY_COMPARE(fnMarkedRows(), kNames.size());
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CQDlgRunResult *>(lpWidget))
            lpWidget->close();
    }

    // The worker's thread held, so that the stop comes before the first row.
    FileInfoOperator *lpWorker = window()->fileOperator();
    QSemaphore stHeld;
    QSemaphore stRelease;
    QMetaObject::invokeMethod(lpWorker, [&]() { stHeld.release(); stRelease.acquire(); }, Qt::QueuedConnection);
    QVERIFY(stHeld.tryAcquire(1, 5000));
    m_toasts.lines.clear();
    QTest::mouseClick(m_fixture->widget<QPushButton>("btnStartOperation"), Qt::LeftButton);
    QVERIFY(lpProgress->isRunning());
    lpProgress->widget()->close();
    stRelease.release();
    QTRY_VERIFY_WITH_TIMEOUT(!lpProgress->isRunning(), 30000);
    QCOMPARE(lpWorker->processedCount(), 0);
    QTRY_COMPARE(m_toasts.lines, QStringList{RunResultDialog::stoppedText(0, kNames.size())});
    QCOMPARE(entriesOf(stOut.path()), stWritten);
    QCOMPARE(fnMarkedRows(), 0);
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CQToast *>(lpWidget))
            lpWidget->close();
    }
}

VELMO_FORM_TEST_MAIN(TestStoppedRun)
#include "tst_stoppedrun_gui.moc"
