#include "CFileTable.h"
#include "CQFileTableView.h"
#include "CRowSteps.h"
#include "CWorkerProgress.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "support/CFakeFileSystem.h"
#include "support/FieldTyping.h"
#include "support/FormTestSupport.h"
#include "support/PaintedCells.h"
#include "support/RowStepTurns.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"
#include "support/XInput.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace FileTableLayout;

// Work on many rows, a step per turn of the window's event loop, on the real
// window driven through the X server: keys typed into a rule while its preview
// is worked out, the rows an add lists, the rows an undo gives back and what
// the rows of a cleared list held. Steps
// are made small here, so that a few hundred rows take many of them.
class TestSteppedRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void keysTypedQuicklyShowOnlyTheLatestRule();
    void addedRowsShownInStepsWhileLocked();
    void undoneRowsShownInStepsWhileLocked();
    void foldersListedInStepsForTheClashes();
    void clearedListEmptyAtOnceFreedInSteps();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    template <typename T> T *widget(const char *szName) const { return m_fixture->requiredWidget<T>(szName); }
    // Writes kFiles files "photo_001.txt"... and adds them with the add button.
    QStringList addPhotos();
    // Writes stPaths, each holding its name, and adds them with the add button.
    bool addFiles(const QStringList &stPaths);
    void waitForRows();
    // The find-and-replace rule chosen and szFind typed as what it finds.
    void typeFind(const QString &szFind);
    // The texts of a column in view order.
    QStringList column(int nColumn) const;
    void confirmNextQuestion();

    std::unique_ptr<CSmallRowSteps> m_steps;
    std::unique_ptr<CWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTimer> m_confirm;
};

namespace {

constexpr int kFiles = 240;
constexpr int kRowsPerStep = 8;

QString photoName(const QString &szStem, int nIndex)
{
    return szStem + QStringLiteral("_%1.txt").arg(nIndex, 3, 10, QLatin1Char('0'));
}

QStringList photoNames(const QString &szStem)
{
    QStringList stNames;
    for (int i = 1; i <= kFiles; ++i)
        stNames << photoName(szStem, i);
    return stNames;
}

} // namespace

void TestSteppedRows::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    m_steps = std::make_unique<CSmallRowSteps>(kRowsPerStep);
    m_fixture = std::make_unique<CWindowFixture>();
    QVERIFY(m_fixture->showAt());
}

void TestSteppedRows::cleanupTestCase()
{
    m_steps.reset();
    m_fixture.reset();
}

void TestSteppedRows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    widget<QPushButton>("btnPageFileRename")->setChecked(true);
    operParamStore().businessType = BusinessRenameFile;
    widget<QPushButton>("btnRenameSettingCustom")->setChecked(true);
    WorkerTestSupport::resetTable(*operParamStore().table(BusinessRenameFile));
}

void TestSteppedRows::cleanup()
{
    m_confirm.reset();
    QTRY_VERIFY(!window()->operationProgress()->isRunning());
    widget<QLineEdit>("editBaseNameSearch")->clear();
    widget<QLineEdit>("editBaseNameReplace")->clear();
    window()->clearAllFiles();
    QVERIFY(FormTest::problems().isEmpty());
}

QStringList TestSteppedRows::addPhotos()
{
    QStringList stPaths;
    for (const QString &szName : photoNames(QStringLiteral("photo")))
        stPaths << m_dir->filePath(szName);
    return addFiles(stPaths) ? stPaths : QStringList();
}

bool TestSteppedRows::addFiles(const QStringList &stPaths)
{
    for (const QString &szPath : stPaths) {
        if (!TestFiles::write(szPath, QFileInfo(szPath).fileName().toUtf8()))
            return false;
    }
    m_fixture->pickerAnswers.enqueue(stPaths);
    window()->activateWindow();
    if (!QTest::qWaitFor([this] { return window()->isActiveWindow(); }))
        return false;
    auto *lpButton = widget<QPushButton>("btnDragFile");
    if (!lpButton->isVisible())
        lpButton = widget<QPushButton>("btnAddFile");
    return XInput::clickWidget(lpButton);
}

void TestSteppedRows::waitForRows()
{
    QTRY_VERIFY_WITH_TIMEOUT(!window()->parseProgress()->isRunning() && !window()->operationProgress()->isRunning()
                                 && window()->rowsSettled(),
                             30000);
}

void TestSteppedRows::typeFind(const QString &szFind)
{
    QVERIFY(XInput::clickWidget(widget<QWidget>("btnRenameSettingReplace")));
    auto *lpFind = widget<QLineEdit>("editBaseNameSearch");
    QVERIFY(XInput::typeInto(lpFind, szFind));
    QTRY_COMPARE(lpFind->text(), szFind);
}

QStringList TestSteppedRows::column(int nColumn) const
{
    return WorkerTestSupport::columnTexts(*window()->proxyModel(BusinessRenameFile), nColumn);
}

void TestSteppedRows::confirmNextQuestion()
{
    // The question's OK clicked from its own event loop.
    m_confirm = std::make_unique<QTimer>();
    m_confirm->setInterval(20);
    connect(m_confirm.get(), &QTimer::timeout, this, [this] {
        QWidget *lpQuestion = QApplication::activeModalWidget();
        QWidget *lpOk = lpQuestion ? lpQuestion->findChild<QWidget *>(QStringLiteral("btnOK")) : nullptr;
        if (lpOk && lpOk->isVisible() && QApplication::activeWindow() == lpQuestion
            && XInput::click(lpOk->mapToGlobal(lpOk->rect().center())))
            m_confirm->stop();
    });
    m_confirm->start();
}

// 查找 photo, then 替换为 typed in one go: each key replaces the preview the
// one before started, and the rows show the whole word only. The previews
// dropped are never worked through: the rows' folder is listed for the clashes
// fewer times than keys were typed.
void TestSteppedRows::keysTypedQuicklyShowOnlyTheLatestRule()
{
    CFakeFileSystem stDisk;
    const QStringList stPaths = addPhotos();
    QVERIFY(!stPaths.isEmpty());
    waitForRows();
    typeFind(QStringLiteral("photo"));
    waitForRows();

    // Every name the last row is given from now on.
    QStringList stLastRowNames;
    QAbstractItemModel *lpRows = window()->proxyModel(BusinessRenameFile);
    connect(lpRows, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex &stTop, const QModelIndex &stBottom) {
                if (stBottom.row() < kFiles - 1 || stTop.row() > kFiles - 1)
                    return;
                const QString szName = lpRows->index(kFiles - 1, Rename::NewName).data().toString();
                if (stLastRowNames.isEmpty() || stLastRowNames.last() != szName)
                    stLastRowNames << szName;
            });
    auto *lpReplace = widget<QLineEdit>("editBaseNameReplace");
    stDisk.clearCalls();
    QVERIFY(XInput::typeInto(lpReplace, QStringLiteral("xyz")));
    QTRY_COMPARE(lpReplace->text(), QStringLiteral("xyz"));
    waitForRows();
    lpRows->disconnect(this);
    const int nListings = stDisk.calls().count(QStringLiteral("openDirStream ") + m_dir->path());
    QVERIFY2(nListings >= 1 && nListings < 3, qPrintable(QStringLiteral("%1 listings").arg(nListings)));

    QCOMPARE(column(Rename::NewName), photoNames(QStringLiteral("xyz")));
    QCOMPARE(stLastRowNames, QStringList{photoName(QStringLiteral("xyz"), kFiles)});
    // The record holds what the rows show.
    const CRecordLock locker(renameFileParam());
    for (int i = 0; i < kFiles; ++i)
        QCOMPARE(renameFileParam().files.value(stPaths.at(i)).newName, photoName(QStringLiteral("xyz"), i + 1));
}

// An add keeps the window locked while its rows are shown, and its rows are
// shown in steps between which the window answers.
void TestSteppedRows::addedRowsShownInStepsWhileLocked()
{
    int nStepsSeen = 0;
    bool blUnlockedEarly = false;
    const CTurnWatch stWatch([&] {
        const bool blListed = window()->currentProxyModel()->sourceModel() == window()->currentFileModel()
                              && window()->currentProxyModel()->rowCount() == kFiles;
        if (!blListed || window()->rowsSettled())
            return;
        if (window()->parseProgress()->isRunning())
            ++nStepsSeen;
        else
            blUnlockedEarly = true;
    });
    QVERIFY(!addPhotos().isEmpty());
    waitForRows();
    QCOMPARE(column(Rename::OldName), photoNames(QStringLiteral("photo")));
    QVERIFY2(nStepsSeen > 1, qPrintable(QString::number(nStepsSeen)));
    QVERIFY(!blUnlockedEarly);
}

// 查找 photo 替换为 pic run and undone: the undo's rows come back a step at a
// time while the window stays locked, and it is unlocked with every row back.
void TestSteppedRows::undoneRowsShownInStepsWhileLocked()
{
    const QStringList stPaths = addPhotos();
    QVERIFY(!stPaths.isEmpty());
    waitForRows();
    typeFind(QStringLiteral("photo"));
    QVERIFY(XInput::typeInto(widget<QLineEdit>("editBaseNameReplace"), QStringLiteral("pic")));
    QTRY_COMPARE(widget<QLineEdit>("editBaseNameReplace")->text(), QStringLiteral("pic"));
    waitForRows();
    QVERIFY(XInput::clickWidget(widget<QWidget>("btnStartOperation")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_dir->filePath(photoName(QStringLiteral("pic"), kFiles))), 30000);
    waitForRows();
    QCOMPARE(column(Rename::OldName), photoNames(QStringLiteral("pic")));

    int nPartlyBack = 0; // turns that saw some rows back and others not, the window locked
    bool blUnlockedEarly = false;
    const CTurnWatch stWatch([&] {
        if (window()->rowsSettled())
            return;
        const int nBack = column(Rename::OldName).filter(QStringLiteral("photo_")).size();
        if (!window()->operationProgress()->isRunning())
            blUnlockedEarly = true;
        else if (nBack > 0 && nBack < kFiles)
            ++nPartlyBack;
    });
    confirmNextQuestion();
    QVERIFY(XInput::clickWidget(widget<QWidget>("btnUndo")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stPaths.last()), 30000);
    waitForRows();

    QCOMPARE(column(Rename::OldName), photoNames(QStringLiteral("photo")));
    QCOMPARE(column(Rename::NewName), photoNames(QStringLiteral("pic")));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), photoNames(QStringLiteral("photo")));
    QVERIFY2(nPartlyBack > 1, qPrintable(QString::number(nPartlyBack)));
    QVERIFY(!blUnlockedEarly);
    const CRecordLock locker(renameFileParam());
    QCOMPARE(QSet<QString>::fromList(renameFileParam().files.keys()), QSet<QString>::fromList(stPaths));
}

// Rows in two folders renamed in place, 查找 photo 替换为 pic. The second
// folder holds many files of the user's beside its rows, pic_012.txt among
// them: it is listed a few entries a step, over many turns, and its row
// photo_012 alone shows the clash. The first folder's pic_013.txt is no clash
// for the second folder's photo_013.
void TestSteppedRows::foldersListedInStepsForTheClashes()
{
    constexpr int kOthers = 800;
    QStringList stOthers{QStringLiteral("a/pic_013.txt=a"), QStringLiteral("b/pic_012.txt=b")};
    for (int i = 0; i < kOthers; ++i)
        stOthers << QStringLiteral("b/other_%1.txt=o").arg(i, 3, 10, QLatin1Char('0'));
    QVERIFY(TestFiles::makeTree(m_dir->path(), stOthers));
    QStringList stListed;
    for (int i = 1; i <= 16; ++i)
        stListed << m_dir->filePath((i <= 8 ? QStringLiteral("a/") : QStringLiteral("b/"))
                                    + photoName(QStringLiteral("photo"), i));
    CFakeFileSystem stDisk;
    QVERIFY(addFiles(stListed));
    waitForRows();
    typeFind(QStringLiteral("photo"));
    waitForRows();

    // The turns in which a piece of the second folder's listing was read.
    const QString szRead = QStringLiteral("readDirStream ") + m_dir->filePath(QStringLiteral("b"));
    stDisk.clearCalls();
    int nReadingTurns = 0;
    int nReads = 0;
    const CTurnWatch stWatch([&] {
        const int nNow = stDisk.calls().count(szRead);
        if (nNow > nReads)
            ++nReadingTurns;
        nReads = nNow;
    });
    QVERIFY(XInput::typeInto(widget<QLineEdit>("editBaseNameReplace"), QStringLiteral("pic")));
    QTRY_COMPARE(widget<QLineEdit>("editBaseNameReplace")->text(), QStringLiteral("pic"));
    waitForRows();

    QVERIFY2(nReadingTurns >= kOthers / kRowsPerStep / 2, qPrintable(QString::number(nReadingTurns)));
    const QString szTaken = m_dir->filePath(QStringLiteral("b/photo_012.txt"));
    const QAbstractItemModel &stRows = *window()->proxyModel(BusinessRenameFile);
    QCOMPARE(stRows.rowCount(), stListed.size());
    for (int i = 0; i < stRows.rowCount(); ++i) {
        const QString szPath = stRows.index(i, Rename::OldName).data(PathRole).toString();
        QCOMPARE(paintedText(*window()->currentFileView(), i, Rename::Status),
                 szPath == szTaken ? QString::fromUtf8("文件已存在") : QString::fromUtf8("待处理"));
    }
}

// 清空列表 clicked and confirmed: the list is empty at once, rows and entries,
// and what they held is freed over many turns, between which the window
// answers. Files handed over while that goes on are listed alone.
void TestSteppedRows::clearedListEmptyAtOnceFreedInSteps()
{
    QVERIFY(!addPhotos().isEmpty());
    waitForRows();
    auto *lpClear = widget<QWidget>("btnClearFileList");
    QVERIFY(lpClear->isVisible());
    const auto fnListed = [this] {
        return window()->currentProxyModel()->rowCount() + window()->currentFileModel()->rowCount()
               + WorkerTestSupport::listedCount(renameFileParam());
    };

    int nFreeingTurns = 0; // turns after the clear with steps left
    int nListedTurns = 0;  // of those, turns in which a row or an entry was still there
    // The old rows themselves go a step at a time, a step a turn, from the model
    // the list no longer shows.
    QPointer<QAbstractItemModel> lpOldRows(window()->currentFileModel());
    const int nOldRows = lpOldRows->rowCount();
    int nRemovedRows = 0;
    int nMostAtOnce = 0;
    int nRemovals = 0;
    int nRemovalTurns = 0; // turns in which old rows were removed
    int nRemovalsSeen = 0;
    const auto fnRemoved = [&](const QModelIndex &, int nFirst, int nLast) {
        ++nRemovals;
        nRemovedRows += nLast - nFirst + 1;
        nMostAtOnce = qMax(nMostAtOnce, nLast - nFirst + 1);
    };
    const QMetaObject::Connection stRemovals =
        connect(lpOldRows.data(), &QAbstractItemModel::rowsRemoved, this, fnRemoved);
    {
        const CTurnWatch stWatch([&] {
            if (nRemovals != nRemovalsSeen)
                ++nRemovalTurns;
            nRemovalsSeen = nRemovals;
            if (!lpClear->isHidden() || window()->rowsSettled())
                return;
            ++nFreeingTurns;
            if (fnListed() != 0)
                ++nListedTurns;
        });
        confirmNextQuestion();
        QVERIFY(XInput::clickWidget(lpClear));
        QTRY_VERIFY(lpClear->isHidden());
        waitForRows();
    }
    if (lpOldRows)
        disconnect(stRemovals);
    QCOMPARE(fnListed(), 0);
    QCOMPARE(widget<QLabel>("labelFileCount")->text(), QStringLiteral("0"));
    QVERIFY2(nFreeingTurns > 1, qPrintable(QString::number(nFreeingTurns)));
    QCOMPARE(nListedTurns, 0);
    QVERIFY(lpOldRows.isNull());
    QCOMPARE(nRemovedRows, nOldRows);
    QVERIFY2(nMostAtOnce <= kRowsPerStep, qPrintable(QString::number(nMostAtOnce)));
    QVERIFY2(nRemovalTurns > 1, qPrintable(QString::number(nRemovalTurns)));

    // Cleared again, and two files handed over on the first turn that still
    // has the clear's steps to take.
    QVERIFY(!addPhotos().isEmpty());
    waitForRows();
    QStringList stNew{m_dir->filePath(QStringLiteral("new_1.txt")), m_dir->filePath(QStringLiteral("new_2.txt"))};
    for (const QString &szPath : qAsConst(stNew))
        QVERIFY(TestFiles::write(szPath, QByteArray("n")));
    bool blHandedOver = false;
    {
        const CTurnWatch stWatch([&] {
            if (blHandedOver || !lpClear->isHidden() || window()->rowsSettled())
                return;
            blHandedOver = true;
            window()->addPaths(stNew, false, false);
        });
        confirmNextQuestion();
        QVERIFY(XInput::clickWidget(lpClear));
        QTRY_VERIFY(blHandedOver);
        waitForRows();
    }
    QCOMPARE(column(Rename::OldName), (QStringList{QStringLiteral("new_1.txt"), QStringLiteral("new_2.txt")}));
    QCOMPARE(WorkerTestSupport::listedCount(renameFileParam()), 2);
    QCOMPARE(widget<QLabel>("labelFileCount")->text(), QStringLiteral("2"));
}

VELMO_FORM_TEST_MAIN(TestSteppedRows)
#include "tst_steppedrows_gui.moc"
