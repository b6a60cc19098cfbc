#include "CWorkerProgress.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "support/FormTestSupport.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"
#include "support/XInput.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>
#include <memory>

// After a rename run of many rows, the window brings the rows up to date (what
// the run did, then what the next run would do) a few thousand rows per turn
// of its event loop, so that it keeps answering; it stays locked (the progress
// up, the busy gate held) until the last of those turns has written its rows.
class TestSteppedRefresh : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void rowsRefreshedInStepsWhileLocked();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    QWidget *widget(const char *szName) const { return m_fixture->requiredWidget<QWidget>(szName); }
    void typeInto(QLineEdit *lpEdit, const QString &szText);

    std::unique_ptr<CWindowFixture> m_fixture;
};

namespace {
// Over twice the rows a turn of the window's event loop brings up to date.
constexpr int kFiles = 20000;
} // namespace

void TestSteppedRefresh::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    m_fixture = std::make_unique<CWindowFixture>();
    QVERIFY(m_fixture->showAt());
}

void TestSteppedRefresh::cleanup()
{
    window()->clearAllFiles();
    QVERIFY(FormTest::problems().isEmpty());
}

void TestSteppedRefresh::typeInto(QLineEdit *lpEdit, const QString &szText)
{
    QVERIFY(XInput::clickWidget(lpEdit));
    QTRY_VERIFY(lpEdit->hasFocus());
    QVERIFY(XInput::typeText(szText));
    QTRY_COMPARE(lpEdit->text(), szText);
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
    typeInto(lpSearch, QStringLiteral("f"));
    typeInto(lpReplace, QStringLiteral("g"));
    if (QTest::currentTestFailed())
        return;

    // Each turn of the event loop is counted, and the rows each turn writes.
    // Each turn of the event loop is counted, from the one where the worker
    // has written its last row's outcome to the one that unlocks the window.
    QStandardItemModel *lpModel = window()->currentFileModel();
    const auto workerDone = [lpModel] {
        for (const int nRow : {0, kFiles - 1}) {
            if (lpModel->item(nRow, FileTableLayout::Rename::Status)->data(FileTableLayout::StatusRole).toInt()
                != FileTableLayout::StatusSuccess)
                return false;
        }
        return true;
    };
    int nTurn = 0;
    int nDoneTurn = -1;
    int nUnlockTurn = -1;
    bool blStarted = false;
    QTimer stTurns;
    stTurns.setInterval(0);
    connect(&stTurns, &QTimer::timeout, this, [&] {
        ++nTurn;
        if (blStarted && nDoneTurn < 0 && workerDone())
            nDoneTurn = nTurn;
        if (nDoneTurn >= 0 && nUnlockTurn < 0 && !window()->operationProgress()->isRunning())
            nUnlockTurn = nTurn;
    });
    struct Turn
    {
        int turn;
        int rows;
    };
    QVector<Turn> stWrites;
    int nUnlockedWrites = 0;
    connect(lpModel, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex &stFrom, const QModelIndex &stTo) {
                if (!blStarted)
                    return;
                if (!window()->operationProgress()->isRunning() || !window()->busy()->isBusy())
                    ++nUnlockedWrites;
                if (stWrites.isEmpty() || stWrites.last().turn != nTurn)
                    stWrites.append({nTurn, 0});
                stWrites.last().rows += stTo.row() - stFrom.row() + 1;
            });
    stTurns.start();
    blStarted = true;
    QVERIFY(XInput::clickWidget(widget("btnStartOperation")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stDir.filePath(QString::asprintf("g%05d.txt", kFiles - 1))), 120000);
    QTRY_VERIFY_WITH_TIMEOUT(!window()->operationProgress()->isRunning(), 120000);
    // Any step left after the window was unlocked would come within a few turns.
    const int nUnlocked = nTurn;
    QTRY_VERIFY(nTurn > nUnlocked + 50);
    disconnect(lpModel, nullptr, this, nullptr);

    QCOMPARE(nUnlockedWrites, 0);
    // The rows brought up to date, then their next run foreseen, each in a few
    // thousand rows a turn: several turns each.
    const int nSlices = (kFiles + 8191) / 8192;
    QVERIFY2(nDoneTurn >= 0 && nUnlockTurn - nDoneTurn >= 2 * nSlices,
             qPrintable(QStringLiteral("%1 turns").arg(nUnlockTurn - nDoneTurn)));
    int nMost = 0;
    for (const Turn &stWrite : qAsConst(stWrites))
        nMost = qMax(nMost, stWrite.rows);
    QVERIFY2(nMost < kFiles / 2, qPrintable(QStringLiteral("%1 rows written in one turn").arg(nMost)));
    QCOMPARE(window()->currentFileModel()->rowCount(), kFiles);
}

VELMO_FORM_TEST_MAIN(TestSteppedRefresh)
#include "tst_steppedrefresh_gui.moc"
