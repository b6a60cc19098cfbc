#include "CWorkerProgress.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "support/CFakeFileSystem.h"
#include "support/FieldTyping.h"
#include "support/FormTestSupport.h"
#include "support/RowStepTurns.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"
#include "support/XInput.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

// After a rename run of many rows, the window brings the rows up to date (what
// the run did, then what the next run would do) a step of rows per turn of its
// event loop, so that it keeps answering; it stays locked (the progress up,
// the busy gate held) until the last of those steps is taken. Steps are made
// small here (one a turn), so that a few thousand rows take many of them.
class TestSteppedRefresh : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void rowsRefreshedInStepsWhileLocked();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    QWidget *widget(const char *szName) const { return m_fixture->requiredWidget<QWidget>(szName); }

    std::unique_ptr<CSmallRowSteps> m_steps;
    std::unique_ptr<CWindowFixture> m_fixture;
};

namespace {
constexpr int kFiles = 2000;
constexpr int kRowsPerStep = 64;
} // namespace

void TestSteppedRefresh::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    m_steps = std::make_unique<CSmallRowSteps>(kRowsPerStep);
    m_fixture = std::make_unique<CWindowFixture>();
    QVERIFY(m_fixture->showAt());
}

void TestSteppedRefresh::cleanupTestCase()
{
    m_steps.reset();
    m_fixture.reset();
}

void TestSteppedRefresh::cleanup()
{
    window()->clearAllFiles();
    QVERIFY(FormTest::problems().isEmpty());
}

void TestSteppedRefresh::rowsRefreshedInStepsWhileLocked()
{
    QTemporaryDir stDir;
    QVERIFY(stDir.isValid());
    QStringList stPaths;
    for (int i = 0; i < kFiles; ++i) {
        stPaths << stDir.filePath(QString::asprintf("f%05d.txt", i));
        QVERIFY(TestFiles::write(stPaths.last(), QByteArray()));
    }
    QVERIFY(XInput::clickWidget(widget("btnPageFileRename")));
    QTRY_COMPARE(operParamStore().businessType, BusinessRenameFile);
    window()->addPaths(stPaths, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(!window()->parseProgress()->isRunning(), 120000);
    QTRY_COMPARE(window()->currentFileModel()->rowCount(), kFiles);
    QVERIFY(XInput::clickWidget(widget("btnRenameSettingReplace")));
    auto *lpSearch = m_fixture->requiredWidget<QLineEdit>("editBaseNameSearch");
    auto *lpReplace = m_fixture->requiredWidget<QLineEdit>("editBaseNameReplace");
    lpSearch->clear();
    lpReplace->clear();
    QVERIFY(XInput::typeInto(lpSearch, QStringLiteral("f")));
    QVERIFY(XInput::typeInto(lpReplace, QStringLiteral("g")));
    QTRY_VERIFY_WITH_TIMEOUT(window()->rowsSettled(), 30000);

    // Each turn of the event loop is counted from the one where the worker has
    // written its last row's outcome: the turns the window still has steps to
    // take in, and any such turn or row written with the window unlocked. The
    // run reached every row, so its steps have little to write: they are seen
    // by the turns they take. Those before the forecast opens the rows' folder
    // are the rows brought up to date and the forecast reading them: two passes.
    CFakeFileSystem stDisk;
    const QString szListing = QStringLiteral("openDirStream ") + stDir.path();
    int nTurnsBeforeListing = 0;
    CQFileRowStore *lpModel = window()->currentFileModel();
    const auto workerDone = [lpModel] {
        for (int nRow = 0; nRow < kFiles; ++nRow) {
            if (lpModel->value(nRow, FileTableLayout::Rename::Status, FileTableLayout::StatusRole).toInt()
                != FileTableLayout::StatusSuccess)
                return false;
        }
        return true;
    };
    const auto locked = [this] { return window()->operationProgress()->isRunning() && window()->busy()->isBusy(); };
    bool blStarted = false;
    bool blDone = false;
    int nSteppingTurns = 0;
    int nUnlockedSteps = 0;
    int nUnlockedWrites = 0;
    connect(lpModel, &QAbstractItemModel::dataChanged, this, [&] {
        if (!blStarted)
            return;
        if (!locked())
            ++nUnlockedWrites;
        if (!blDone)
            blDone = workerDone();
    });
    const CTurnWatch stTurns([&] {
        if (!blDone || window()->rowsSettled())
            return;
        if (locked()) {
            ++nSteppingTurns;
            if (!stDisk.calls().contains(szListing))
                ++nTurnsBeforeListing;
        } else
            ++nUnlockedSteps;
    });
    blStarted = true;
    QVERIFY(XInput::clickWidget(widget("btnStartOperation")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stDir.filePath(QString::asprintf("g%05d.txt", kFiles - 1))), 120000);
    QTRY_VERIFY_WITH_TIMEOUT(!window()->operationProgress()->isRunning(), 120000);
    QTRY_VERIFY(window()->rowsSettled());
    disconnect(lpModel, nullptr, this, nullptr);

    QVERIFY(blDone);
    QCOMPARE(nUnlockedWrites, 0);
    QCOMPARE(nUnlockedSteps, 0);
    // The rows brought up to date (a pass over them), then their next run
    // foreseen (their rows read, their folder listed, their targets gathered,
    // their cells foreseen: four passes), a step a turn but the first of each
    // job, taken at once: well over four passes' worth of turns, and well over
    // one before the folder is listed.
    const int nSteps = (kFiles + kRowsPerStep - 1) / kRowsPerStep;
    const QString szTurns = QStringLiteral("%1 turns, %2 before the listing").arg(nSteppingTurns).arg(nTurnsBeforeListing);
    QVERIFY2(nSteppingTurns >= 9 * nSteps / 2, qPrintable(szTurns));
    QVERIFY2(nTurnsBeforeListing >= 3 * nSteps / 2, qPrintable(szTurns));
    QCOMPARE(window()->currentFileModel()->rowCount(), kFiles);
    QCOMPARE(WorkerTestSupport::columnTexts(*window()->currentProxyModel(), FileTableLayout::Rename::OldName).first(),
             QStringLiteral("g00000.txt"));
}

VELMO_FORM_TEST_MAIN(TestSteppedRefresh)
#include "tst_steppedrefresh_gui.moc"
