#include "CFileTable.h"
#include "CQFileTableHeaderView.h"
#include "CQFileTableView.h"
#include "CWorkerProgress.h"
#include "FileTableLayout.h"
#include "HandOverPort.h"
#include "OperParamStore.h"
#include "support/FormTestSupport.h"
#include "support/HandOverSending.h"
#include "support/PaintedCells.h"
#include "support/Shots.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"
#include "support/XInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>
#include <memory>

using namespace FileTableLayout;

// Rows added to the real window: folders list in name order with the numbers
// following it, the rules the panels show are the rules the new rows take,
// the rule fields take plain text, and a name that would leave only an
// extension is shown failing and fails.
class TestAddedRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void folderRowsInNameOrder();
    void headerShowsOnlyTheRowsOrder();
    void lastRowDeletedKeepsTheRules();
    void rulesChangedWhileGathering();
    void ruleFieldsTakePlainText_data();
    void ruleFieldsTakePlainText();
    void emptiedBaseNameFails();
    void longAndHiddenNamesShownFailing();
    void typedReservedNameShownFailing();
    void creationRowShowsTheNameMade();
    void addedRowsShowTheRunsClash_data();
    void addedRowsShowTheRunsClash();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    template <typename T> T *widget(const char *szName) const { return m_fixture->requiredWidget<T>(szName); }
    QString path(const QString &szName) const { return m_dir->filePath(szName); }
    void waitForGathering();
    // Adds stPaths the way named: the add button and its picker, a drop on the
    // list, or a later start handing them over; then waits for the rows.
    void addBy(const QString &szWay, const QStringList &stPaths);
    void startAndWait();
    void waitForRun();
    // The extension rule "new extension" with szExt, as typed into its panel.
    void setNewExtension(const QString &szExt);
    QStringList columnTexts(int nColumn) const;
    // The status text the window's table paints for a row now.
    QString paintedStatus(int nRow) const;
    QStringList paintedStatuses() const;
    void shot(const QString &szName) const;

    std::unique_ptr<CWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestAddedRows::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    m_fixture = std::make_unique<CWindowFixture>();
    QVERIFY(m_fixture->showAt());
}

void TestAddedRows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    widget<QPushButton>("btnPageFileRename")->setChecked(true);
    operParamStore().businessType = BusinessRenameFile;
    widget<QPushButton>("btnRenameSettingCustom")->setChecked(true);
    for (const EmBusinessType nType : kBusinessTypes)
        WorkerTestSupport::resetTable(*operParamStore().table(nType));
}

void TestAddedRows::cleanup()
{
    widget<QTextEdit>("editBaseNameNew")->clear();
    widget<QTextEdit>("editBaseNameInsertInsert")->clear();
    widget<QTextEdit>("editBaseNameDeleteSearch")->clear();
    widget<QCheckBox>("checkExtName")->setChecked(false);
    widget<QLineEdit>("editExtNameNew")->clear();
    widget<QCheckBox>("checkSeqNum")->setChecked(true);
    window()->clearAllFiles();
    QVERIFY(FormTest::problems().isEmpty());
}

void TestAddedRows::waitForGathering()
{
    QTRY_VERIFY_WITH_TIMEOUT(!window()->parseProgress()->isRunning(), 30000);
    QCOMPARE(window()->currentProxyModel()->sourceModel(), window()->currentFileModel());
}

void TestAddedRows::addBy(const QString &szWay, const QStringList &stPaths)
{
    if (szWay == QLatin1String("button")) {
        if (!XInput::available())
            QSKIP("The display takes no XTest input");
        // The empty list offers its own button; a list with rows, the bar's.
        auto *lpButton = widget<QPushButton>("btnDragFile");
        if (!lpButton->isVisible())
            lpButton = widget<QPushButton>("btnAddFile");
        m_fixture->pickerAnswers.enqueue(stPaths);
        window()->activateWindow();
        QTRY_VERIFY(window()->isActiveWindow());
        QVERIFY(XInput::clickWidget(lpButton));
    } else if (szWay == QLatin1String("drop")) {
        QMimeData stData;
        QList<QUrl> stUrls;
        for (const QString &szPath : stPaths)
            stUrls << QUrl::fromLocalFile(szPath);
        stData.setUrls(stUrls);
        auto *lpList = widget<QStackedWidget>("divFileList");
        const QPoint stAt = lpList->mapTo(window(), lpList->rect().center());
        QDragEnterEvent stEnter(stAt, Qt::CopyAction, &stData, Qt::LeftButton, {});
        QApplication::sendEvent(window(), &stEnter);
        QVERIFY(stEnter.isAccepted());
        QDragMoveEvent stMove(stAt, Qt::CopyAction, &stData, Qt::LeftButton, {});
        QApplication::sendEvent(window(), &stMove);
        QVERIFY(stMove.isAccepted());
        QDropEvent stDrop(stAt, Qt::CopyAction, &stData, Qt::LeftButton, {});
        QApplication::sendEvent(window(), &stDrop);
    } else {
        QCOMPARE(sendWhileServing(readHandOverAddress(), QStringList{"/usr/bin/Velmo"} + stPaths),
                 EmHandOverResult::Taken);
    }
    QTRY_COMPARE_WITH_TIMEOUT(window()->currentFileModel()->rowCount(), stPaths.size(), 30000);
    waitForGathering();
}

void TestAddedRows::startAndWait()
{
    QTest::mouseClick(widget<QPushButton>("btnStartOperation"), Qt::LeftButton);
    waitForRun();
}

void TestAddedRows::waitForRun()
{
    CWorkerProgress *lpProgress = operParamStore().businessType == BusinessCreateFile ? window()->createProgress()
                                                                                    : window()->operationProgress();
    QTRY_VERIFY_WITH_TIMEOUT(!lpProgress->isRunning(), 30000);
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        if (lpWidget != window() && lpWidget->isWindow() && lpWidget->isVisible())
            lpWidget->close();
    }
}

void TestAddedRows::setNewExtension(const QString &szExt)
{
    widget<QCheckBox>("checkSeqNum")->setChecked(false);
    widget<QCheckBox>("checkExtName")->setChecked(true);
    widget<QRadioButton>("radioExtNameCustom")->click();
    widget<QLineEdit>("editExtNameNew")->setText(szExt);
}

QStringList TestAddedRows::columnTexts(int nColumn) const
{
    return WorkerTestSupport::columnTexts(*window()->currentProxyModel(), nColumn);
}

QString TestAddedRows::paintedStatus(int nRow) const
{
    return paintedText(*window()->currentFileView(), nRow, Rename::Status);
}

QStringList TestAddedRows::paintedStatuses() const
{
    QStringList stTexts;
    for (int i = 0; i < window()->currentProxyModel()->rowCount(); ++i)
        stTexts << paintedStatus(i);
    return stTexts;
}

void TestAddedRows::shot(const QString &szName) const
{
    QVERIFY(window()->grab().save(QDir(shotsDir(QStringLiteral("addedrows"))).filePath(szName + ".png")));
}

void TestAddedRows::folderRowsInNameOrder()
{
    // Made in an order that is neither the name order nor its reverse, so no
    // file system's own listing order gives the name order by chance.
    const QStringList stInOrder = {"照片1", "照片2", "照片10", "IMG_1", "img_2", "IMG_3",
                                   "IMG_10", "IMG_11", "IMG_20", "IMG_100", "IMG_0300"};
    QVERIFY(QDir().mkpath(path("photos")));
    for (int i = 0; i < stInOrder.size(); ++i)
        QVERIFY(TestFiles::write(path("photos/" + stInOrder.at((i * 4 + 1) % stInOrder.size()) + ".jpg"), "x"));
    // A custom name numbered after it: the numbers follow the rows.
    widget<QRadioButton>("radioSeqNumPosEnd")->click();
    widget<QTextEdit>("editBaseNameNew")->setPlainText(QStringLiteral("pic"));

    m_fixture->pickerAnswers.enqueue({path("photos")});
    widget<QPushButton>("btnAddDir")->click();
    waitForGathering();
    QStringList stWantOld, stWantNew;
    for (int i = 0; i < stInOrder.size(); ++i) {
        stWantOld << stInOrder.at(i) + ".jpg";
        stWantNew << QString("pic%1.jpg").arg(i + 1);
    }
    QCOMPARE(columnTexts(Rename::OldName), stWantOld);
    QCOMPARE(columnTexts(Rename::NewName), stWantNew);
}

void TestAddedRows::headerShowsOnlyTheRowsOrder()
{
    // The time tables sort through their header, which starts out on the names.
    widget<QPushButton>("btnPageChangeFileAttr")->setChecked(true);
    operParamStore().businessType = BusinessFileTime;
    QVERIFY(QDir().mkpath(path("photos")));
    for (const char *szName : {"b2.jpg", "a10.jpg", "b1.jpg", "a2.jpg"})
        QVERIFY(TestFiles::write(path("photos/") + szName, "x"));
    m_fixture->pickerAnswers.enqueue({path("photos")});
    widget<QPushButton>("btnAddDir")->click();
    waitForGathering();
    const QStringList stListed = {"a2.jpg", "a10.jpg", "b1.jpg", "b2.jpg"};
    QCOMPARE(columnTexts(Time::Name), stListed);
    auto *lpHeader = qobject_cast<CQFileTableHeaderView *>(window()->currentFileView()->horizontalHeader());
    QVERIFY(lpHeader);
    // Listed in name order, not in the descending order the header was left at.
    QCOMPARE(lpHeader->sortIndicatorOrder(), Qt::DescendingOrder);
    QVERIFY(!lpHeader->showsSortIcon(Time::Name));

    // Sorted by a click, the rows stand in the order the header shows.
    QTest::mouseClick(lpHeader->viewport(), Qt::LeftButton, {},
                      QPoint(lpHeader->sectionViewportPosition(Time::Name) + 20, lpHeader->height() / 2));
    QVERIFY(lpHeader->showsSortIcon(Time::Name));
    QStringList stShown = stListed;
    if (lpHeader->sortIndicatorOrder() == Qt::DescendingOrder)
        std::reverse(stShown.begin(), stShown.end());
    QCOMPARE(columnTexts(Time::Name), stShown);
    shot(QStringLiteral("time_table_sorted"));

    // Files added later stand at the end, outside that order.
    QVERIFY(TestFiles::write(path("c.jpg"), "x"));
    window()->addPaths({path("c.jpg")}, false, false);
    waitForGathering();
    QCOMPARE(columnTexts(Time::Name).last(), QStringLiteral("c.jpg"));
    QVERIFY(!lpHeader->showsSortIcon(Time::Name));
    shot(QStringLiteral("time_table_added"));
}

void TestAddedRows::lastRowDeletedKeepsTheRules()
{
    setNewExtension(QStringLiteral("md"));
    QVERIFY(TestFiles::write(path("a.txt"), "a"));
    QVERIFY(TestFiles::write(path("b.txt"), "b"));
    window()->addPaths({path("a.txt")}, false, false);
    waitForGathering();
    QCOMPARE(columnTexts(Rename::NewName), QStringList{"a.md"});

    // The panel still shows the rule: the next file added takes it.
    window()->deleteRow(0);
    QVERIFY(widget<QCheckBox>("checkExtName")->isChecked());
    // The record the next gathering names its rows by keeps the rule.
    QVERIFY(renameFileParam().ruleFlags.testFlag(EmRuleFlag::ExtRule));
    window()->addPaths({path("b.txt")}, false, false);
    waitForGathering();
    QCOMPARE(columnTexts(Rename::NewName), QStringList{"b.md"});
    startAndWait();
    QVERIFY(QFileInfo::exists(path("b.md")));
    QVERIFY(!QFileInfo::exists(path("b.txt")));
}

void TestAddedRows::rulesChangedWhileGathering()
{
    setNewExtension(QStringLiteral("md"));
    QVERIFY(TestFiles::write(path("c.txt"), "c"));
    window()->addPaths({path("c.txt")}, false, false);
    // Typed while the rows are being gathered with the rule as it was.
    widget<QLineEdit>("editExtNameNew")->setText(QStringLiteral("log"));
    waitForGathering();
    QCOMPARE(columnTexts(Rename::NewName), QStringList{"c.log"});
}

void TestAddedRows::ruleFieldsTakePlainText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("setting");
    QTest::newRow("new name") << "editBaseNameNew" << "btnRenameSettingCustom";
    QTest::newRow("insert text") << "editBaseNameInsertInsert" << "btnRenameSettingInsert";
    QTest::newRow("delete text") << "editBaseNameDeleteSearch" << "btnRenameSettingDelete";
}

void TestAddedRows::ruleFieldsTakePlainText()
{
    QFETCH(QString, field);
    QFETCH(QString, setting);
    m_fixture->widget<QPushButton>(setting)->setChecked(true);
    auto *lpField = m_fixture->widget<QTextEdit>(field);
    QVERIFY(lpField);
    // What a word processor or a web page puts on the clipboard: a picture and a table.
    auto *lpMime = new QMimeData;
    lpMime->setHtml(QStringLiteral("<p><img src=\"data:image/png;base64,\">报告</p>"
                                   "<table><tr><td>第一</td><td>第二</td></tr></table>"));
    lpMime->setText(QStringLiteral("报告"));
    QApplication::clipboard()->setMimeData(lpMime);
    lpField->setFocus();
    lpField->paste();
    QCOMPARE(lpField->toPlainText(), QStringLiteral("报告"));
}

void TestAddedRows::emptiedBaseNameFails()
{
    // Delete all Chinese characters: 员工名单.txt would become ".txt", hidden here.
    widget<QPushButton>("btnRenameSettingDelete")->setChecked(true);
    widget<QComboBox>("comboBaseNameDeleteTypeSwitch")->setCurrentIndex(1);
    QVERIFY(TestFiles::write(path("员工名单.txt"), "list"));
    QVERIFY(TestFiles::write(path("名单.txt"), "names"));
    QVERIFY(TestFiles::write(path("员工a.txt"), "a"));
    window()->addPaths({path("员工名单.txt"), path("名单.txt"), path("员工a.txt")}, false, false);
    waitForGathering();
    QCOMPARE(columnTexts(Rename::NewName), (QStringList{".txt", ".txt", "a.txt"}));
    shot(QStringLiteral("emptied_base_preview"));

    startAndWait();
    QCOMPARE(TestFiles::tree(m_dir->path()), (QStringList{"a.txt=a", "名单.txt=names", "员工名单.txt=list"}));
    const CFileTable &stTable = *operParamStore().currentTable();
    QCOMPARE(WorkerTestSupport::rowStatuses(*stTable.model(), stTable.statusColumn(), stTable.record().runId),
             (QList<int>{StatusFailure, StatusFailure, StatusSuccess}));
    const QString szText = QCoreApplication::translate("FileInfoOperator", "The new name cannot be an extension alone");
    QCOMPARE(columnTexts(Rename::Status).mid(0, 2), (QStringList{szText, szText}));
    shot(QStringLiteral("emptied_base_run"));
    widget<QComboBox>("comboBaseNameDeleteTypeSwitch")->setCurrentIndex(0);
}

void TestAddedRows::longAndHiddenNamesShownFailing()
{
    // Names are measured as the file system does, in bytes: 90 Chinese characters
    // are 270 of them, more than the 255 a name may have.
    widget<QCheckBox>("checkSeqNum")->setChecked(false);
    QVERIFY(TestFiles::write(path("a.txt"), "A"));
    const QString szLong(90, QChar(0x540d));
    widget<QTextEdit>("editBaseNameNew")->setPlainText(szLong);
    window()->addPaths({path("a.txt")}, false, false);
    waitForGathering();
    QCOMPARE(columnTexts(Rename::NewName), QStringList{szLong + ".txt"});
    QCOMPARE(paintedStatus(0), QStringLiteral("名称过长"));
    shot(QStringLiteral("long_name_preview"));

    // A new leading dot would hide the file here.
    widget<QTextEdit>("editBaseNameNew")->setPlainText(QStringLiteral(".x"));
    QTRY_COMPARE(columnTexts(Rename::NewName), QStringList{".x.txt"});
    QCOMPARE(paintedStatus(0), QStringLiteral("新名称以点开头会隐藏文件"));

    // The run fails the row with the same text and touches nothing.
    widget<QTextEdit>("editBaseNameNew")->setPlainText(szLong);
    QTRY_COMPARE(columnTexts(Rename::NewName), QStringList{szLong + ".txt"});
    startAndWait();
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList{"a.txt=A"});
    QCOMPARE(columnTexts(Rename::Status), QStringList{"名称过长"});
    QCOMPARE(paintedStatus(0), QStringLiteral("名称过长"));
    shot(QStringLiteral("long_name_run"));
}

void TestAddedRows::typedReservedNameShownFailing()
{
    if (!XInput::available())
        QSKIP("The display takes no XTest input");
    // A file without an extension renamed to a device name, typed as the user types it.
    widget<QCheckBox>("checkSeqNum")->setChecked(false);
    QVERIFY(TestFiles::write(path("a"), "A"));
    window()->addPaths({path("a")}, false, false);
    waitForGathering();
    auto *lpField = widget<QTextEdit>("editBaseNameNew");
    window()->activateWindow();
    QTRY_VERIFY(window()->isActiveWindow());
    QVERIFY(XInput::click(lpField->mapToGlobal(lpField->rect().center())));
    QTRY_VERIFY(lpField->hasFocus());
    for (const int nKey : {Qt::Key_A, Qt::Key_U, Qt::Key_X})
        QVERIFY(XInput::keyClick(nKey));
    QTRY_COMPARE(columnTexts(Rename::NewName), QStringList{"aux"});
    // Shown failing before the run, with the text the run gives.
    QTRY_COMPARE(paintedStatus(0), QStringLiteral("文件名不正确"));
    shot(QStringLiteral("reserved_name_preview"));

    auto *lpStart = widget<QPushButton>("btnStartOperation");
    QVERIFY(XInput::click(lpStart->mapToGlobal(lpStart->rect().center())));
    // The click reaches the window through the server: the row's own text says the run came.
    QTRY_COMPARE_WITH_TIMEOUT(columnTexts(Rename::Status), QStringList{"文件名不正确"}, 30000);
    waitForRun();
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList{"a=A"});
    QCOMPARE(paintedStatus(0), QStringLiteral("文件名不正确"));
    shot(QStringLiteral("reserved_name_run"));
}

void TestAddedRows::creationRowShowsTheNameMade()
{
    widget<QPushButton>("btnPageCreateFile")->click();
    widget<QPushButton>("btnCreateFileSettingCustom")->click();
    QCOMPARE(operParamStore().businessType, BusinessCreateFile);
    operParamStore().autoRename = true;
    m_fixture->pickerAnswers.enqueue({m_dir->path()});
    window()->selectCreateFileDstDir();
    widget<QComboBox>("comboCreateFileType")->setCurrentIndex(codeOf(EmCreateType::Txt) - 1);
    auto *lpName = widget<QLineEdit>("editCreateFileOutputFileName");
    lpName->selectAll();
    QTest::keyClicks(lpName, QStringLiteral("note"));
    widget<QRadioButton>("radioSeqNumPosEnd")->click();
    widget<QSpinBox>("spinCreateFileNum")->setValue(3);
    QVERIFY(TestFiles::write(path("note2.txt"), "mine"));
    QCOMPARE(columnTexts(Create::Name), (QStringList{"note1.txt", "note2.txt", "note3.txt"}));

    startAndWait();
    QCOMPARE(TestFiles::tree(m_dir->path()),
             (QStringList{"note1.txt=", "note2(1).txt=", "note2.txt=mine", "note3.txt="}));
    // The row whose name was taken shows the name its file was made under.
    QCOMPARE(columnTexts(Create::Name), (QStringList{"note1.txt", "note2(1).txt", "note3.txt"}));
    QCOMPARE(window()->currentProxyModel()->index(1, Create::Name).data(PathRole).toString(), path("note2(1).txt"));
    shot(QStringLiteral("creation_renumbered"));
}

void TestAddedRows::addedRowsShowTheRunsClash_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("autoRename");
    for (const char *szWay : {"button", "drop", "hand-over"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, renumbering off").arg(szWay))) << szWay << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, renumbering on").arg(szWay))) << szWay << true;
    }
}

void TestAddedRows::addedRowsShowTheRunsClash()
{
    // Five files added under one name without numbers: the rows say at once
    // what the run will give each, as after a change of the rules.
    QFETCH(QString, way);
    QFETCH(bool, autoRename);
    operParamStore().autoRename = autoRename;
    widget<QCheckBox>("checkSeqNum")->setChecked(false);
    widget<QTextEdit>("editBaseNameNew")->setPlainText(QString::fromUtf8("图"));
    QStringList stPaths, stNames, stBefore, stAfter, stTree;
    const QString szTaken = QString::fromUtf8("文件已存在");
    for (int i = 0; i < 5; ++i) {
        const QString szOld = QChar('a' + i) + QStringLiteral(".jpg");
        stPaths << path(szOld);
        QVERIFY(TestFiles::write(stPaths.last(), szOld.toUtf8()));
        const bool blGiven = i == 0 || autoRename;
        const QString szName = i == 0 || !autoRename ? QString::fromUtf8("图.jpg") : QString::fromUtf8("图(%1).jpg").arg(i);
        stNames << szName;
        stBefore << (blGiven ? QString::fromUtf8("待处理") : szTaken);
        stAfter << (blGiven ? QString::fromUtf8("重命名成功") : szTaken);
        stTree << (blGiven ? szName : szOld) + '=' + szOld;
    }
    addBy(way, stPaths);
    QCOMPARE(columnTexts(Rename::NewName), stNames);
    QCOMPARE(paintedStatuses(), stBefore);
    shot(QStringLiteral("added_clash_%1%2").arg(way, autoRename ? "_renumbered" : ""));

    startAndWait();
    QCOMPARE(paintedStatuses(), stAfter);
    QCOMPARE(columnTexts(Rename::NewName), stNames);
    stTree.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), stTree);
}

VELMO_FORM_TEST_MAIN(TestAddedRows)
#include "tst_addedrows_gui.moc"
