#include "CBLLAppMenu.h"
#include "CQDlgCommonSetting.h"
#include "CQDlgFail.h"
#include "CQDlgTipSimple.h"
#include "CQFileTimeEdit.h"
#include "CQToast.h"
#include "CFileTable.h"
#include "CQFileTableView.h"
#include "CWorkerProgress.h"
#include "FileTableLayout.h"
#include "FileTableRows.h"
#include "WinError.h"
#include "myToolTips.h"
#include "OperParamStore.h"
#include "support/FormTestSupport.h"
#include "support/CFakeFileSystem.h"
#include "support/ComboChoice.h"
#include "support/DialogActions.h"
#include "support/ForeignOwner.h"
#include "support/PaintedCells.h"
#include "support/Shots.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"
#include "support/XInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <QtTest>
#include <memory>

using namespace FileTableLayout;

// The rows of the real window say what the next run will do, also after a run:
// the user runs, then changes the rules through the X server as a user does,
// reads the rows, and runs again.
class TestNextRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void editAfterRunShowsTheNextRun();
    void clashingRowsShowTheRunsClash_data();
    void clashingRowsShowTheRunsClash();
    void inPlaceRowsMeetTheirFolders_data();
    void inPlaceRowsMeetTheirFolders();
    void newTargetsAfterRunShowTheNextRun_data();
    void newTargetsAfterRunShowTheNextRun();
    void createdTwiceShowsTheRunsClash_data();
    void createdTwiceShowsTheRunsClash();
    void creationRuleAfterRunShowsTheNextRun_data();
    void creationRuleAfterRunShowsTheNextRun();
    void creationRowsShowTheNextRun_data();
    void creationRowsShowTheNextRun();
    void renumberingShowsInEveryTask_data();
    void renumberingShowsInEveryTask();
    void failedCreationSaysWhatToDo_data();
    void failedCreationSaysWhatToDo();
    void timesAfterRunShowTheNextRun_data();
    void timesAfterRunShowTheNextRun();
    void timeChangedAfterRunShowsTheNextRun_data();
    void timeChangedAfterRunShowsTheNextRun();
    void ownCopiesShowInTheNextRun_data();
    void ownCopiesShowInTheNextRun();
    void runShowsTheNameItGave_data();
    void runShowsTheNameItGave();
    void folderRowsFollowAChangeForFiles_data();
    void folderRowsFollowAChangeForFiles();
    void takenSubFolderShowsWhereFilesGo_data();
    void takenSubFolderShowsWhereFilesGo();
    void refusedOutputFolderSaysWhy_data();
    void refusedOutputFolderSaysWhy();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    template <typename T> T *widget(const char *szName) const { return m_fixture->requiredWidget<T>(szName); }
    QString path(const QString &szName) const { return m_dir->filePath(szName); }
    // The status of a row copied into the test's folder szName: where the copy went.
    QString copiedInto(const QString &szName) const
    {
        return QString::fromUtf8("已另存至 ") + QDir::toNativeSeparators(path(szName));
    }
    void addAndWait(const QStringList &stPaths);
    void clickOn(QWidget *lpWidget);
    // Where a user clicks lpWidget: a check box on its box, else its middle.
    static QPoint clickPoint(QWidget *lpWidget);
    // Replaces the custom name: a click into the field, Ctrl+A, then the text
    // typed, or pasted when it cannot be typed.
    void enterName(const QString &szName);
    // Edits the new name of view row nRow in its cell: a click on the cell, the
    // base name typed over the selected one (nothing typed when empty), then
    // Return; waits until the editor has gone.
    void editNewName(int nRow, const QString &szBase);
    // Clicks 开始处理 and waits until the run has ended; with blCloseOthers, closes
    // what it left open beside the window (a result dialog, a toast).
    void startAndWait(bool blCloseOthers = true);
    // The lines of the toasts the window shows.
    QStringList toastLines() const;
    // Rests the pointer on the cell of view row nRow, column nColumn, until the
    // cell's tip shows; szTip gets its text, lines joined.
    void cellTip(int nRow, int nColumn, QString &szTip);
    // Switches to the page of nType by a click on its button.
    void choosePage(const char *szButton, EmBusinessType nType);
    // Numbering off and szName as the custom name, as a user sets them.
    void nameWithoutNumbers(const QString &szName);
    // Chooses item nMode of 保存方式 through X.
    void chooseSaveMode(int nMode);
    // The creation page, custom setting: nCount text files named szName (typed
    // over the old name) into the test's folder, numbered at the end or not.
    void setUpCreation(int nCount, bool blNumbered, const QString &szName);
    // Chooses szFolder as 创建目录: a click on its field, then the picker's answer.
    void chooseCreateFolder(const QString &szFolder);
    // Types nCount into 创建数量.
    void enterCreateCount(int nCount);
    void enterCreateName(const QString &szName);
    // Clicks the check box szName through X and waits until it is checked or not.
    void setChecked(const char *szName, bool blChecked);
    // Types nYear over the year of lpEdit: a click into its year, then the digits.
    void typeYear(QDateTimeEdit *lpEdit, int nYear);
    // Undoes the last run: 撤销, confirmed, and waits until it has ended.
    void undoAndWait();
    // Turns 自动解决重名冲突 on or off in the common settings, opened from the
    // application menu, and accepts them.
    void setAutoRename(bool blOn);
    // Chooses szFolder as the output folder: a click on its field, then the picker's answer.
    void chooseOutputFolder(const QString &szFolder);
    QStringList column(int nColumn) const;
    // The status texts the current table draws, of its column nColumn.
    QStringList paintedStatuses(int nColumn = Rename::Status) const;
    void shot(const QString &szName) const;
    // The current data row's tag as part of a picture's name.
    static QString shotTag();

    std::unique_ptr<CWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestNextRun::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    m_fixture = std::make_unique<CWindowFixture>();
    QVERIFY(m_fixture->showAt());
}

void TestNextRun::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    widget<QPushButton>("btnPageFileRename")->click();
    widget<QPushButton>("btnRenameSettingCustom")->click();
    QCOMPARE(operParamStore().businessType, BusinessRenameFile);
    for (const EmBusinessType nType : kBusinessTypes)
        WorkerTestSupport::resetTable(*operParamStore().table(nType));
    widget<QCheckBox>("checkSeqNum")->setChecked(true);
}

void TestNextRun::cleanup()
{
    // A failed row may leave its dialog open, which would hold every later row.
    m_fixture->closeLeftOpen();
    widget<QTextEdit>("editBaseNameNew")->clear();
    widget<QCheckBox>("checkSeqNum")->setChecked(true);
    widget<QComboBox>("comboSaveAsTypeSwitch")->setCurrentIndex(0);
    window()->clearAllFiles();
    operParamStore().autoRename = false;
    {
        // A template chosen lies in the test's folder, which goes.
        CreateOperParam &stCreate = createFileParam();
        const CRecordLock locker(stCreate);
        stCreate.createTemplates.clear();
    }
    QVERIFY(FormTest::problems().isEmpty());
}

void TestNextRun::addAndWait(const QStringList &stPaths)
{
    window()->addPaths(stPaths, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(!window()->parseProgress()->isRunning(), 30000);
    QCOMPARE(window()->currentProxyModel()->sourceModel(), window()->currentFileModel());
}

void TestNextRun::clickOn(QWidget *lpWidget)
{
    window()->activateWindow();
    QTRY_VERIFY(window()->isActiveWindow());
    QTRY_VERIFY(lpWidget->isEnabled() && lpWidget->isVisible());
    // A control of the scrolled settings panel is brought into view first, as a user scrolls to it.
    for (QWidget *lpParent = lpWidget->parentWidget(); lpParent; lpParent = lpParent->parentWidget()) {
        if (auto *lpArea = qobject_cast<QScrollArea *>(lpParent)) {
            lpArea->ensureWidgetVisible(lpWidget);
            break;
        }
    }
    const QPoint stAt = clickPoint(lpWidget);
    const auto fnUnder = [&]() {
        QWidget *lpUnder = QApplication::widgetAt(stAt);
        return lpUnder && (lpUnder == lpWidget || lpWidget->isAncestorOf(lpUnder));
    };
    QTRY_VERIFY2(fnUnder(), qPrintable(QApplication::widgetAt(stAt) ? QApplication::widgetAt(stAt)->objectName()
                                                                      : QStringLiteral("nothing")));
    QVERIFY(XInput::click(stAt));
}

QPoint TestNextRun::clickPoint(QWidget *lpWidget)
{
    // A check box takes a click on its box or label, not on the room it stretches over.
    QPoint stLocal = lpWidget->rect().center();
    if (auto *lpBox = qobject_cast<QCheckBox *>(lpWidget)) {
        QStyleOptionButton stOption;
        stOption.initFrom(lpBox);
        stLocal = lpBox->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &stOption, lpBox).center();
    }
    return lpWidget->mapToGlobal(stLocal);
}

void TestNextRun::enterName(const QString &szName)
{
    auto *lpField = widget<QTextEdit>("editBaseNameNew");
    clickOn(lpField);
    QTRY_VERIFY(lpField->hasFocus());
    QVERIFY(XInput::keyClick(Qt::Key_A, Qt::ControlModifier));
    if (!XInput::typeText(szName)) {
        QApplication::clipboard()->setText(szName);
        QVERIFY(XInput::keyClick(Qt::Key_V, Qt::ControlModifier));
    }
    QTRY_COMPARE(lpField->toPlainText(), szName);
}

void TestNextRun::editNewName(int nRow, const QString &szBase)
{
    CQFileTableView *lpView = window()->currentFileView();
    window()->activateWindow();
    QTRY_VERIFY(window()->isActiveWindow());
    const QRect stCell = lpView->visualRect(window()->currentProxyModel()->index(nRow, Rename::NewName));
    QVERIFY(XInput::click(lpView->viewport()->mapToGlobal(stCell.center())));
    QLineEdit *lpField = nullptr;
    QTRY_VERIFY((lpField = lpView->viewport()->findChild<QLineEdit *>("editBaseName")) && lpField->hasFocus());
    if (!szBase.isEmpty()) {
        QVERIFY(XInput::typeText(szBase));
        QTRY_COMPARE(lpField->text(), szBase);
    }
    const QPointer<QLineEdit> lpOpen = lpField;
    QVERIFY(XInput::keyClick(Qt::Key_Return));
    QTRY_VERIFY(!lpOpen || !lpOpen->isVisible());
}

void TestNextRun::startAndWait(bool blCloseOthers)
{
    const OperParam &rec = operParamStore().currentTable()->record();
    const quint32 nRunBefore = rec.runId;
    clickOn(widget<QPushButton>("btnStartOperation"));
    QTRY_VERIFY_WITH_TIMEOUT(rec.runId != nRunBefore && !window()->operationProgress()->isRunning()
                                 && !window()->createProgress()->isRunning(),
                             30000);
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        if (blCloseOthers && lpWidget != window() && lpWidget->isWindow() && lpWidget->isVisible())
            lpWidget->close();
    }
}

QStringList TestNextRun::toastLines() const
{
    QStringList stLines;
    for (const CQToast *lpToast : window()->findChildren<CQToast *>()) {
        for (const QLabel *lpLabel : lpToast->findChildren<QLabel *>()) {
            if (lpToast->isVisible())
                stLines << lpLabel->text().split(QLatin1Char('\n'));
        }
    }
    return stLines;
}

void TestNextRun::cellTip(int nRow, int nColumn, QString &szTip)
{
    CQFileTableView *lpView = window()->currentFileView();
    window()->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window()->isActiveWindow(), 5000);
    const QRect stCell = lpView->visualRect(window()->currentProxyModel()->index(nRow, nColumn));
    // Moved onto the cell from outside it, as a pointer comes to rest there.
    XInput::moveTo(lpView->viewport()->mapToGlobal(stCell.center() + QPoint(0, stCell.height())));
    XInput::moveTo(lpView->viewport()->mapToGlobal(stCell.center()));
    myToolTips *lpShown = nullptr;
    const auto fnShown = [&]() {
        for (myToolTips *lpTip : window()->findChildren<myToolTips *>()) {
            if (lpTip->isVisible())
                lpShown = lpTip;
        }
        return lpShown != nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(fnShown(), 10000);
    szTip = lpShown->findChild<QLabel *>()->text().remove(QLatin1Char('\n'));
}

void TestNextRun::choosePage(const char *szButton, EmBusinessType nType)
{
    clickOn(widget<QPushButton>(szButton));
    QTRY_COMPARE(operParamStore().businessType, nType);
}

void TestNextRun::nameWithoutNumbers(const QString &szName)
{
    if (widget<QCheckBox>("checkSeqNum")->isChecked())
        clickOn(widget<QCheckBox>("checkSeqNum"));
    QTRY_VERIFY(!widget<QCheckBox>("checkSeqNum")->isChecked());
    enterName(szName);
}

void TestNextRun::chooseSaveMode(int nMode)
{
    window()->activateWindow();
    QTRY_VERIFY(window()->isActiveWindow());
    QVERIFY(XInput::chooseItem(widget<QComboBox>("comboSaveAsTypeSwitch"), nMode));
}

void TestNextRun::setUpCreation(int nCount, bool blNumbered, const QString &szName)
{
    clickOn(widget<QPushButton>("btnPageCreateFile"));
    QTRY_COMPARE(operParamStore().businessType, BusinessCreateFile);
    clickOn(widget<QPushButton>("btnCreateFileSettingCustom"));
    QVERIFY(XInput::chooseItem(widget<QComboBox>("comboCreateFileType"), codeOf(EmCreateType::Txt) - 1));
    chooseCreateFolder(m_dir->path());
    enterCreateCount(nCount);
    setChecked("checkSeqNum", blNumbered);
    if (blNumbered)
        clickOn(widget<QRadioButton>("radioSeqNumPosEnd"));
    enterCreateName(szName);
}

void TestNextRun::chooseCreateFolder(const QString &szFolder)
{
    m_fixture->pickerAnswers.enqueue({szFolder});
    clickOn(widget<QWidget>("divChangeCreateFileOutputDir"));
    QTRY_COMPARE(createFileParam().createDir, szFolder);
}

void TestNextRun::enterCreateCount(int nCount)
{
    auto *lpCount = widget<QSpinBox>("spinCreateFileNum");
    clickOn(lpCount);
    QVERIFY(XInput::keyClick(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(XInput::typeText(QString::number(nCount)));
    QTRY_COMPARE(lpCount->value(), nCount);
}

void TestNextRun::enterCreateName(const QString &szName)
{
    auto *lpName = widget<QLineEdit>("editCreateFileOutputFileName");
    clickOn(lpName);
    QVERIFY(XInput::keyClick(Qt::Key_A, Qt::ControlModifier));
    QApplication::clipboard()->setText(szName);
    QVERIFY(XInput::keyClick(Qt::Key_V, Qt::ControlModifier));
    QTRY_COMPARE(lpName->text(), szName);
}

void TestNextRun::setChecked(const char *szName, bool blChecked)
{
    auto *lpBox = widget<QCheckBox>(szName);
    if (lpBox->isChecked() != blChecked)
        clickOn(lpBox);
    QTRY_COMPARE(lpBox->isChecked(), blChecked);
}

void TestNextRun::chooseOutputFolder(const QString &szFolder)
{
    m_fixture->pickerAnswers.enqueue({szFolder});
    clickOn(widget<QWidget>("divChangeSaveToDir"));
    QTRY_COMPARE(renameFileParam().saveToDir, szFolder);
}

void TestNextRun::typeYear(QDateTimeEdit *lpEdit, int nYear)
{
    window()->activateWindow();
    QTRY_VERIFY(window()->isActiveWindow());
    for (QWidget *lpParent = lpEdit->parentWidget(); lpParent; lpParent = lpParent->parentWidget()) {
        if (auto *lpArea = qobject_cast<QScrollArea *>(lpParent)) {
            lpArea->ensureWidgetVisible(lpEdit);
            break;
        }
    }
    auto *lpText = lpEdit->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(lpText);
    // Between the year's second and third digit ("yyyy.MM.dd HH:mm:ss").
    int nX = -1;
    for (int x = 0; x < lpText->width() && nX < 0; ++x) {
        if (lpText->cursorPositionAt(QPoint(x, lpText->height() / 2)) == 2)
            nX = x;
    }
    QVERIFY(nX >= 0);
    QVERIFY(XInput::click(lpText->mapToGlobal(QPoint(nX, lpText->height() / 2))));
    QTRY_VERIFY(lpEdit->hasFocus());
    QVERIFY(XInput::typeText(QString::number(nYear)));
    QTRY_COMPARE(lpEdit->date().year(), nYear);
}

void TestNextRun::undoAndWait()
{
    const quint32 nRunBefore = operParamStore().currentTable()->record().runId;
    bool blConfirmed = false;
    actWhenShown(
        window(), [] { return qobject_cast<CQDlgTipSimple *>(QApplication::activeModalWidget()); },
        [&blConfirmed](QWidget *lpShown) { blConfirmed = XInput::clickWidget(lpShown->findChild<QPushButton *>("btnOK")); });
    clickOn(widget<QPushButton>("btnUndo"));
    QTRY_VERIFY(blConfirmed);
    QTRY_VERIFY_WITH_TIMEOUT(operParamStore().currentTable()->record().runId != nRunBefore
                                 && !window()->operationProgress()->isRunning(),
                             30000);
}

void TestNextRun::setAutoRename(bool blOn)
{
    bool blChosen = false;
    actWhenShown(
        window(), [] { return QApplication::activePopupWidget(); },
        [&blChosen](QWidget *lpShown) {
            auto *lpMenu = qobject_cast<QMenu *>(lpShown);
            for (QAction *lpAction : lpMenu ? lpMenu->actions() : QList<QAction *>()) {
                if (lpAction->text() == CBLLAppMenu::tr("CommonSetting"))
                    blChosen = XInput::click(lpMenu->mapToGlobal(lpMenu->actionGeometry(lpAction).center()));
            }
        });
    clickOn(widget<QPushButton>("btnAppMenu"));
    QTRY_VERIFY(blChosen);
    CQDlgCommonSetting *lpDialog = nullptr;
    const auto fnShown = [&]() {
        for (CQDlgCommonSetting *lpOne : window()->findChildren<CQDlgCommonSetting *>()) {
            if (lpOne->isVisible())
                lpDialog = lpOne;
        }
        return lpDialog != nullptr;
    };
    QTRY_VERIFY(fnShown());
    auto *lpBox = lpDialog->findChild<QCheckBox *>("checkSolveNameClash");
    QVERIFY(lpBox);
    if (lpBox->isChecked() != blOn)
        QVERIFY(XInput::click(clickPoint(lpBox)));
    QTRY_COMPARE(lpBox->isChecked(), blOn);
    // The dialog deletes itself once closed.
    const QPointer<CQDlgCommonSetting> lpWatched(lpDialog);
    QVERIFY(XInput::clickWidget(lpDialog->findChild<QPushButton *>("btnOk")));
    QTRY_COMPARE(operParamStore().autoRename, blOn);
    QTRY_VERIFY(!lpWatched || !lpWatched->isVisible());
}

QStringList TestNextRun::column(int nColumn) const
{
    return WorkerTestSupport::columnTexts(*window()->currentProxyModel(), nColumn);
}

QStringList TestNextRun::paintedStatuses(int nColumn) const
{
    QStringList stTexts;
    for (int i = 0; i < window()->currentProxyModel()->rowCount(); ++i)
        stTexts << paintedText(*window()->currentFileView(), i, nColumn);
    return stTexts;
}

void TestNextRun::shot(const QString &szName) const
{
    const QImage stShot = shownScreen(window()->frameGeometry());
    QVERIFY(!stShot.isNull());
    QVERIFY(stShot.save(QDir(shotsDir(QStringLiteral("nextrun"))).filePath(szName + ".png")));
}

QString TestNextRun::shotTag()
{
    return QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                                             QStringLiteral("_"));
}

void TestNextRun::editAfterRunShowsTheNextRun()
{
    QVERIFY(TestFiles::write(path("x"), "x") && TestFiles::write(path("y.txt"), "y"));
    addAndWait({path("x"), path("y.txt")});
    clickOn(widget<QRadioButton>("radioSeqNumPosEnd"));
    enterName(QString::fromUtf8("旅行"));
    QTRY_COMPARE(column(Rename::NewName), (QStringList{QString::fromUtf8("旅行1"), QString::fromUtf8("旅行2.txt")}));
    startAndWait();
    const QString szDone = QString::fromUtf8("重命名成功");
    QCOMPARE(paintedStatuses(), (QStringList{szDone, szDone}));
    QCOMPARE(TestFiles::tree(m_dir->path()),
             (QStringList{QString::fromUtf8("旅行1=x"), QString::fromUtf8("旅行2.txt=y")}));

    // Numbering off: both names change, the next run renames both again.
    clickOn(widget<QCheckBox>("checkSeqNum"));
    QTRY_COMPARE(column(Rename::NewName), (QStringList{QString::fromUtf8("旅行"), QString::fromUtf8("旅行.txt")}));
    const QString szPending = QString::fromUtf8("待处理");
    QCOMPARE(paintedStatuses(), (QStringList{szPending, szPending}));

    // A leading dot: both rows show the refusal the run will give.
    enterName(QStringLiteral(".b"));
    QTRY_COMPARE(column(Rename::NewName), (QStringList{".b", ".b.txt"}));
    const QString szHidden = QString::fromUtf8("新名称以点开头会隐藏文件");
    QCOMPARE(paintedStatuses(), (QStringList{szHidden, szHidden}));
    shot(QStringLiteral("edited_after_run"));

    startAndWait();
    QCOMPARE(column(Rename::Status), (QStringList{szHidden, szHidden}));
    QCOMPARE(paintedStatuses(), (QStringList{szHidden, szHidden}));
    QCOMPARE(TestFiles::tree(m_dir->path()),
             (QStringList{QString::fromUtf8("旅行1=x"), QString::fromUtf8("旅行2.txt=y")}));

    // Names changed and changed back read as the next run will go: the refusal again.
    clickOn(widget<QCheckBox>("checkSeqNum"));
    QTRY_COMPARE(column(Rename::NewName), (QStringList{".b1", ".b2.txt"}));
    clickOn(widget<QCheckBox>("checkSeqNum"));
    QTRY_COMPARE(column(Rename::NewName), (QStringList{".b", ".b.txt"}));
    QCOMPARE(paintedStatuses(), (QStringList{szHidden, szHidden}));
}

void TestNextRun::clashingRowsShowTheRunsClash_data()
{
    QTest::addColumn<bool>("autoRename");
    QTest::newRow("renumbering off") << false;
    QTest::newRow("renumbering on") << true;
}

void TestNextRun::clashingRowsShowTheRunsClash()
{
    QFETCH(bool, autoRename);
    operParamStore().autoRename = autoRename;
    QStringList stPaths;
    for (int i = 1; i <= 12; ++i) {
        stPaths << path(QString::asprintf("f%02d.txt", i));
        QVERIFY(TestFiles::write(stPaths.last(), QByteArray::number(i)));
    }
    addAndWait(stPaths);
    clickOn(widget<QCheckBox>("checkSeqNum"));
    QTRY_VERIFY(!widget<QCheckBox>("checkSeqNum")->isChecked());
    enterName(QString::fromUtf8("旅行"));

    // What the run will give each row, and what it will say of it.
    QStringList stNames, stBefore, stAfter, stTree;
    const QString szTaken = QString::fromUtf8("文件已存在");
    for (int i = 0; i < 12; ++i) {
        const QString szNumbered = i == 0 || !autoRename ? QString::fromUtf8("旅行.txt")
                                                         : QString::fromUtf8("旅行(%1).txt").arg(i);
        stNames << szNumbered;
        stBefore << (i == 0 || autoRename ? QString::fromUtf8("待处理") : szTaken);
        stAfter << (i == 0 || autoRename ? QString::fromUtf8("重命名成功") : szTaken);
        stTree << (i == 0 || autoRename ? szNumbered : QString::asprintf("f%02d.txt", i + 1)) + '='
                      + QByteArray::number(i + 1);
    }
    QTRY_COMPARE(column(Rename::NewName), stNames);
    QCOMPARE(paintedStatuses(), stBefore);
    shot(autoRename ? QStringLiteral("clash_renumbered_preview") : QStringLiteral("clash_preview"));

    startAndWait();
    QCOMPARE(paintedStatuses(), stAfter);
    stTree.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), stTree);
    if (!autoRename)
        return;

    // The first row renamed by hand leaves 旅行.txt, which the second row then
    // takes under the name the rules give it: that row's name changes too, so
    // the last run's outcome no longer stands beside it.
    editNewName(0, QStringLiteral("a"));
    QTRY_COMPARE(column(Rename::NewName).mid(0, 2), (QStringList{"a.txt", QString::fromUtf8("旅行.txt")}));
    const QString szPending = QString::fromUtf8("待处理");
    QCOMPARE(paintedStatuses().mid(0, 2), (QStringList{szPending, szPending}));
    shot(QStringLiteral("clash_renumbered_edited"));
}

void TestNextRun::inPlaceRowsMeetTheirFolders_data()
{
    QTest::addColumn<bool>("folders"); // the 文件夹重命名 page, else 文件重命名
    QTest::addColumn<QStringList>("entries"); // made under the test's folder
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("taken");    // each row's new name while the clash fails it
    QTest::addColumn<QStringList>("numbered"); // the same once 自动解决重名冲突 is on
    QTest::addColumn<QStringList>("tree");     // after the renumbered run
    const QString t = QString::fromUtf8("图.txt"), t1 = QString::fromUtf8("图(1).txt");
    const QString j = QString::fromUtf8("图.jpg"), d = QString::fromUtf8("图"), d1 = QString::fromUtf8("图(1)");
    QTest::newRow("a file beside the user's own")
        << false << QStringList{"a/x.txt=x", "a/" + t + "=mine"} << QStringList{"a/x.txt"} << QStringList{t}
        << QStringList{t1} << QStringList{"a/", "a/" + t + "=mine", "a/" + t1 + "=x"};
    // The second folder's entries are hashed in their own folder, not in the first's.
    QTest::newRow("two folders, the clash in the second")
        << false << QStringList{"a/p.jpg=p", "b/x.txt=x", "b/" + t + "=mine"} << QStringList{"a/p.jpg", "b/x.txt"}
        << QStringList{j, t} << QStringList{j, t1}
        << QStringList{"a/", "a/" + j + "=p", "b/", "b/" + t + "=mine", "b/" + t1 + "=x"};
    QTest::newRow("a folder beside the user's own")
        << true << QStringList{"a/d/in.txt=i", "a/" + d + "/mine.txt=m"} << QStringList{"a/d"} << QStringList{d}
        << QStringList{d1}
        << QStringList{"a/", "a/" + d + "/", "a/" + d + "/mine.txt=m", "a/" + d1 + "/", "a/" + d1 + "/in.txt=i"};
}

void TestNextRun::inPlaceRowsMeetTheirFolders()
{
    // A rename in place meets what the user keeps beside the listed entries:
    // the last row's target is the user's own, unlisted. The row says so
    // before the run, fails as it said, and once clashes are renumbered shows
    // and gets the numbered name.
    QFETCH(bool, folders);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, taken);
    QFETCH(QStringList, numbered);
    QFETCH(QStringList, tree);
    QVERIFY(TestFiles::makeTree(m_dir->path(), entries));
    QStringList stPaths;
    for (const QString &szListed : qAsConst(listed))
        stPaths << path(szListed);
    if (folders)
        choosePage("btnPageDirRename", BusinessRenameDir);
    addAndWait(stPaths);
    nameWithoutNumbers(QString::fromUtf8("图"));
    QTRY_COMPARE(column(Rename::NewName), taken);
    const QString szPending = QString::fromUtf8("待处理"), szTaken = QString::fromUtf8("文件已存在");
    QStringList stStatuses;
    for (int i = 1; i < listed.size(); ++i)
        stStatuses << szPending;
    stStatuses << szTaken;
    QCOMPARE(paintedStatuses(), stStatuses);
    shot(QStringLiteral("in_place_taken_") + shotTag());

    startAndWait();
    QStringList stOutcomes;
    for (int i = 1; i < listed.size(); ++i)
        stOutcomes << QString::fromUtf8("重命名成功");
    stOutcomes << szTaken;
    QCOMPARE(paintedStatuses(), stOutcomes);
    QVERIFY(QFileInfo::exists(path(listed.last())));
    QCOMPARE(column(Rename::NewName), taken);

    // Turned on after the failure, renumbering gives the failed row the next free name.
    setAutoRename(true);
    QTRY_COMPARE(column(Rename::NewName).last(), numbered.last());
    QCOMPARE(paintedStatuses().last(), szPending);
    shot(QStringLiteral("in_place_renumbered_") + shotTag());
    startAndWait();
    QCOMPARE(column(Rename::NewName), numbered);
    QCOMPARE(paintedStatuses().last(), QString::fromUtf8("重命名成功"));
    tree.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), tree);
    if (folders)
        choosePage("btnPageFileRename", BusinessRenameFile);
}

void TestNextRun::newTargetsAfterRunShowTheNextRun_data()
{
    QTest::addColumn<int>("mode");         // 保存方式 after the copies into "out": its item, -1 for 另存至 kept
    QTest::addColumn<QString>("folder");   // the output folder then, under the test's folder
    QTest::addColumn<QString>("modeStatus"); // painted once 保存方式 is chosen
    QTest::addColumn<QStringList>("tree"); // after the second run
    const QString a = QString::fromUtf8("旅行1.txt"), b = QString::fromUtf8("旅行2.txt");
    const QString szPending = QString::fromUtf8("待处理");
    const QStringList stCopies{"out/", "out/" + a + "=x", "out/" + b + "=y", "out2/"};
    QTest::newRow("覆盖原文件") << 0 << "out" << szPending << stCopies + QStringList{a + "=x", b + "=y"};
    // Moved into "out", the files would meet the copies there.
    QTest::newRow("移动至") << 1 << "out2" << QString::fromUtf8("文件已存在")
                         << stCopies + QStringList{"out2/" + a + "=x", "out2/" + b + "=y"};
    QTest::newRow("another folder") << -1 << "out2" << QString()
                                    << stCopies + QStringList{"out2/" + a + "=x", "out2/" + b + "=y", "x.txt=x",
                                                              "y.txt=y"};
}

void TestNextRun::newTargetsAfterRunShowTheNextRun()
{
    // Copies made by 另存至 leave the files where they were: a new way to rename,
    // or a new output folder, gives every row a run still to come.
    QFETCH(int, mode);
    QFETCH(QString, folder);
    QFETCH(QString, modeStatus);
    QFETCH(QStringList, tree);
    QVERIFY(QDir().mkpath(path("out")) && QDir().mkpath(path("out2")));
    operParamStore().autoCreateDir = false;
    QVERIFY(TestFiles::write(path("x.txt"), "x") && TestFiles::write(path("y.txt"), "y"));
    addAndWait({path("x.txt"), path("y.txt")});
    clickOn(widget<QRadioButton>("radioSeqNumPosEnd"));
    enterName(QString::fromUtf8("旅行"));
    chooseSaveMode(2);
    chooseOutputFolder(path("out"));
    startAndWait();
    const QString szDone = QString::fromUtf8("重命名成功");
    QCOMPARE(column(Rename::Status), (QStringList{copiedInto("out"), copiedInto("out")}));

    const QString szPending = QString::fromUtf8("待处理");
    if (mode >= 0) {
        chooseSaveMode(mode);
        QTRY_COMPARE(paintedStatuses(), (QStringList{modeStatus, modeStatus}));
        shot(QStringLiteral("new_save_mode_%1").arg(mode));
    }
    if (folder != QLatin1String("out")) {
        chooseOutputFolder(path(folder));
        QTRY_COMPARE(paintedStatuses(), (QStringList{szPending, szPending}));
        shot(QStringLiteral("new_folder_%1").arg(mode));
    }

    startAndWait();
    if (mode < 0)
        QCOMPARE(column(Rename::Status), (QStringList{copiedInto(folder), copiedInto(folder)}));
    else
        QCOMPARE(paintedStatuses(), (QStringList{szDone, szDone}));
    tree.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), tree);
}

void TestNextRun::createdTwiceShowsTheRunsClash_data()
{
    QTest::addColumn<bool>("autoRename");
    QTest::newRow("renumbering off") << false;
    QTest::newRow("renumbering on") << true;
}

void TestNextRun::createdTwiceShowsTheRunsClash()
{
    // 创建文件 with one name for both rows: the second row tells before the run
    // what the run will do with it, as a rename row does.
    QFETCH(bool, autoRename);
    operParamStore().autoRename = autoRename;
    setUpCreation(2, false, QString::fromUtf8("一月"));

    const QString szName = QString::fromUtf8("一月.txt");
    const QString szSecond = autoRename ? QString::fromUtf8("一月(1).txt") : szName;
    QTRY_COMPARE(column(Create::Name), (QStringList{szName, szSecond}));
    const QString szPending = QString::fromUtf8("待处理"), szTaken = QString::fromUtf8("文件已存在");
    QCOMPARE(paintedStatuses(Create::Status), (QStringList{szPending, autoRename ? szPending : szTaken}));
    shot(autoRename ? QStringLiteral("created_twice_renumbered") : QStringLiteral("created_twice"));

    startAndWait();
    const QString szMade = QString::fromUtf8("创建成功");
    QCOMPARE(paintedStatuses(Create::Status), (QStringList{szMade, autoRename ? szMade : szTaken}));
    QStringList stTree{szName + '='};
    if (autoRename)
        stTree << szSecond + '=';
    stTree.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), stTree);
}

void TestNextRun::creationRuleAfterRunShowsTheNextRun_data()
{
    QTest::addColumn<QString>("rule");      // what the user changes after the first run
    QTest::addColumn<QStringList>("names"); // the rows' names then
    QTest::addColumn<QString>("next");      // what each row says then
    QTest::addColumn<QString>("outcome");   // and after the second run
    QTest::addColumn<QStringList>("made");  // what the second run adds to the test's folder
    const QString a = QString::fromUtf8("一月1"), b = QString::fromUtf8("一月2");
    const QString szPending = QString::fromUtf8("待处理"), szMade = QString::fromUtf8("创建成功"),
                  szTaken = QString::fromUtf8("文件已存在");
    QTest::newRow("创建名称") << "name" << QStringList{QString::fromUtf8("二月1.txt"), QString::fromUtf8("二月2.txt")}
                          << szPending << szMade
                          << QStringList{QString::fromUtf8("二月1.txt="), QString::fromUtf8("二月2.txt=")};
    QTest::newRow("序号位置") << "position"
                          << QStringList{QString::fromUtf8("1一月.txt"), QString::fromUtf8("2一月.txt")} << szPending
                          << szMade << QStringList{QString::fromUtf8("1一月.txt="), QString::fromUtf8("2一月.txt=")};
    QTest::newRow("文件类型") << "type" << QStringList{a, b} << szPending << szMade << QStringList{a + "/", b + "/"};
    QTest::newRow("保存位置") << "folder" << QStringList{a + ".txt", b + ".txt"} << szPending << szMade
                          << QStringList{"out/", "out/" + a + ".txt=", "out/" + b + ".txt="};
    // Another template of the same extension: the same names, which the first run took.
    QTest::newRow("模板") << "template" << QStringList{a + ".txt", b + ".txt"} << szTaken << szTaken
                        << QStringList{"out/t.txt=T"};
}

void TestNextRun::creationRuleAfterRunShowsTheNextRun()
{
    // After a creation run, any rule that changes what a row makes (its name,
    // kind or folder) gives the row a run still to come.
    QFETCH(QString, rule);
    QFETCH(QStringList, names);
    QFETCH(QString, next);
    QFETCH(QString, outcome);
    QFETCH(QStringList, made);
    operParamStore().autoCreateDir = false;
    QVERIFY(QDir().mkpath(path("out")));
    setUpCreation(2, true, QString::fromUtf8("一月"));
    const QStringList stFirst{QString::fromUtf8("一月1.txt"), QString::fromUtf8("一月2.txt")};
    QTRY_COMPARE(column(Create::Name), stFirst);
    startAndWait();
    const QString szMade = QString::fromUtf8("创建成功");
    QCOMPARE(paintedStatuses(Create::Status), (QStringList{szMade, szMade}));

    if (rule == QLatin1String("name")) {
        enterCreateName(QString::fromUtf8("二月"));
    } else if (rule == QLatin1String("position")) {
        clickOn(widget<QRadioButton>("radioSeqNumPosBegin"));
    } else if (rule == QLatin1String("type")) {
        window()->activateWindow();
        QVERIFY(XInput::chooseItem(widget<QComboBox>("comboCreateFileType"), codeOf(EmCreateType::Folder) - 1));
    } else if (rule == QLatin1String("template")) {
        QVERIFY(TestFiles::write(path("out/t.txt"), "T"));
        m_fixture->pickerAnswers.enqueue({path("out/t.txt")});
        clickOn(widget<QWidget>("labelCreateFileOutputTemplateFile"));
        QTRY_COMPARE(createFileParam().createTemplates.value(EmCreateType::Txt), path("out/t.txt"));
    } else {
        chooseCreateFolder(path("out"));
    }
    QTRY_COMPARE(column(Create::Name), names);
    QCOMPARE(paintedStatuses(Create::Status), (QStringList{next, next}));
    shot(QStringLiteral("created_then_") + rule);

    startAndWait();
    QCOMPARE(paintedStatuses(Create::Status), (QStringList{outcome, outcome}));
    QStringList stTree = made + QStringList{stFirst.at(0) + '=', stFirst.at(1) + '='};
    if (rule != QLatin1String("folder"))
        stTree << "out/";
    stTree.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), stTree);
}

void TestNextRun::creationRowsShowTheNextRun_data()
{
    QTest::addColumn<bool>("autoRename");
    QTest::addColumn<QStringList>("before");   // in the test's folder before the creation page is set up
    QTest::addColumn<bool>("firstRun");        // a run before the change
    QTest::addColumn<QString>("change");       // 创建目录 changed away and back, or 创建数量 made 3
    QTest::addColumn<QStringList>("names");    // the rows' names then
    QTest::addColumn<QStringList>("statuses"); // painted then
    QTest::addColumn<QStringList>("outcomes"); // painted after the next run
    QTest::addColumn<QStringList>("tree");     // after it
    const QString a = QString::fromUtf8("一月"), szTxt = QStringLiteral(".txt");
    const QString szPending = QString::fromUtf8("待处理"), szTaken = QString::fromUtf8("文件已存在"),
                  szMade = QString::fromUtf8("创建成功");
    // Renumbering on: one name for every row; off: numbered names.
    QTest::newRow("after a run, renumbering on")
        << true << QStringList() << true << "folder" << QStringList{a + "(2)" + szTxt, a + "(3)" + szTxt}
        << QStringList{szPending, szPending} << QStringList{szMade, szMade}
        << QStringList{a + szTxt + "=", a + "(1)" + szTxt + "=", a + "(2)" + szTxt + "=", a + "(3)" + szTxt + "="};
    QTest::newRow("after a run, renumbering off")
        << false << QStringList() << true << "folder" << QStringList{a + "1" + szTxt, a + "2" + szTxt}
        << QStringList{szTaken, szTaken} << QStringList{szTaken, szTaken}
        << QStringList{a + "1" + szTxt + "=", a + "2" + szTxt + "="};
    QTest::newRow("user's file, renumbering on")
        << true << QStringList{a + szTxt + "=u"} << false << "folder"
        << QStringList{a + "(1)" + szTxt, a + "(2)" + szTxt} << QStringList{szPending, szPending}
        << QStringList{szMade, szMade} << QStringList{a + szTxt + "=u", a + "(1)" + szTxt + "=", a + "(2)" + szTxt + "="};
    QTest::newRow("user's file, renumbering off")
        << false << QStringList{a + "1" + szTxt + "=u"} << false << "folder"
        << QStringList{a + "1" + szTxt, a + "2" + szTxt} << QStringList{szTaken, szPending}
        << QStringList{szTaken, szMade} << QStringList{a + "1" + szTxt + "=u", a + "2" + szTxt + "="};
    QTest::newRow("another count, renumbering on")
        << true << QStringList() << true << "count"
        << QStringList{a + "(2)" + szTxt, a + "(3)" + szTxt, a + "(4)" + szTxt}
        << QStringList{szPending, szPending, szPending} << QStringList{szMade, szMade, szMade}
        << QStringList{a + szTxt + "=", a + "(1)" + szTxt + "=", a + "(2)" + szTxt + "=", a + "(3)" + szTxt + "=",
                       a + "(4)" + szTxt + "="};
    QTest::newRow("another count, renumbering off")
        << false << QStringList() << true << "count" << QStringList{a + "1" + szTxt, a + "2" + szTxt, a + "3" + szTxt}
        << QStringList{szTaken, szTaken, szPending} << QStringList{szTaken, szTaken, szMade}
        << QStringList{a + "1" + szTxt + "=", a + "2" + szTxt + "=", a + "3" + szTxt + "="};
}

void TestNextRun::creationRowsShowTheNextRun()
{
    // The rows of 创建文件 say what the run will meet in 创建目录: what earlier
    // runs made there and what the user keeps there, after any change.
    QFETCH(bool, autoRename);
    QFETCH(QStringList, before);
    QFETCH(bool, firstRun);
    QFETCH(QString, change);
    QFETCH(QStringList, names);
    QFETCH(QStringList, statuses);
    QFETCH(QStringList, outcomes);
    QFETCH(QStringList, tree);
    operParamStore().autoRename = autoRename;
    operParamStore().autoCreateDir = false;
    QVERIFY(TestFiles::makeTree(m_dir->path(), before + QStringList{"out/"}));
    setUpCreation(2, !autoRename, QString::fromUtf8("一月"));
    if (firstRun) {
        startAndWait();
        const QString szMade = QString::fromUtf8("创建成功");
        QCOMPARE(paintedStatuses(Create::Status), (QStringList{szMade, szMade}));
    }
    if (change == QLatin1String("count")) {
        enterCreateCount(3);
    } else {
        chooseCreateFolder(path("out"));
        chooseCreateFolder(m_dir->path());
    }
    QTRY_COMPARE(column(Create::Name), names);
    QTRY_COMPARE(paintedStatuses(Create::Status), statuses);
    shot(QStringLiteral("creation_%1_%2%3").arg(change, firstRun ? "run" : "user", autoRename ? "_renumbered" : ""));

    startAndWait();
    QCOMPARE(paintedStatuses(Create::Status), outcomes);
    QCOMPARE(column(Create::Name), names);
    tree << "out/";
    tree.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), tree);
}

void TestNextRun::renumberingShowsInEveryTask_data()
{
    QTest::addColumn<QString>("page");   // the task's page button
    QTest::addColumn<QString>("entry");  // listed there, under the test's folder ("/" ends a folder)
    QTest::addColumn<QString>("name");   // its new name, which another program takes before the run
    QTest::addColumn<QStringList>("tree"); // after the run once 自动解决重名冲突 is on
    const QString a = QString::fromUtf8("图"), b = QString::fromUtf8("夹");
    QTest::newRow("重命名文件") << "btnPageFileRename" << "x.jpg=x" << a + ".jpg"
                            << QStringList{a + ".jpg=other", a + "(1).jpg=x"};
    QTest::newRow("重命名文件夹") << "btnPageDirRename" << "d/in.txt=i" << b
                             << QStringList{b + "/", b + "/in.txt=other", b + "(1)/", b + "(1)/in.txt=i"};
}

void TestNextRun::renumberingShowsInEveryTask()
{
    // 自动解决重名冲突 is one switch for every task: turned on while another
    // page shows, a row the run failed for a taken name reads as pending
    // again, as the next run numbers it.
    QFETCH(QString, page);
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(QStringList, tree);
    operParamStore().autoRename = false;
    const EmBusinessType nType = page == QLatin1String("btnPageFileRename") ? BusinessRenameFile : BusinessRenameDir;
    QVERIFY(TestFiles::makeTree(m_dir->path(), {entry}));
    choosePage(qPrintable(page), nType);
    addAndWait({path(entry.section(QLatin1Char('/'), 0, 0).section(QLatin1Char('='), 0, 0))});
    nameWithoutNumbers(QFileInfo(name).completeBaseName());
    QTRY_COMPARE(column(Rename::NewName), QStringList{name});
    QCOMPARE(paintedStatuses(), QStringList{QString::fromUtf8("待处理")});
    QVERIFY(TestFiles::makeTree(m_dir->path(), {name + (entry.contains('/') ? "/in.txt=other" : "=other")}));
    startAndWait();
    const QString szTaken = QString::fromUtf8("文件已存在");
    QCOMPARE(paintedStatuses(), QStringList{szTaken});

    choosePage("btnPageCreateFile", BusinessCreateFile);
    setAutoRename(true);
    choosePage(qPrintable(page), nType);
    QTRY_COMPARE(paintedStatuses(), QStringList{QString::fromUtf8("待处理")});
    shot(QStringLiteral("renumbering_turned_on_%1").arg(page));

    startAndWait();
    QCOMPARE(paintedStatuses(), QStringList{QString::fromUtf8("重命名成功")});
    tree.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), tree);
}

void TestNextRun::failedCreationSaysWhatToDo_data()
{
    QTest::addColumn<QString>("name");   // the one row's, typed as 创建名称
    QTest::addColumn<QString>("advice"); // the dialog's line, empty where it offers 联系客服
    QTest::newRow("name taken") << QString::fromUtf8("一月")
                                << QString::fromUtf8("文件名已被占用，可在“通用设置”中开启\n"
                                                     "“自动解决重名冲突”，或更换名称、目录后再试。");
    QTest::newRow("name refused") << QStringLiteral(".b") << QString();
}

void TestNextRun::failedCreationSaysWhatToDo()
{
    // A creation run whose every row failed: for a name taken in the folder,
    // which the user can mend, the dialog says how instead of offering the
    // customer service.
    QFETCH(QString, name);
    QFETCH(QString, advice);
    operParamStore().autoCreateDir = false;
    QVERIFY(TestFiles::write(path(QString::fromUtf8("一月.txt")), "u"));
    setUpCreation(1, false, name);
    QTRY_COMPARE(column(Create::Name), QStringList{name + ".txt"});
    clickOn(widget<QPushButton>("btnStartOperation"));
    CQDlgFail *lpDialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((lpDialog = window()->findChild<CQDlgFail *>()) && lpDialog->isVisible(), 30000);
    QCOMPARE(lpDialog->findChild<QLabel *>("labelDetail")->text(), advice);
    auto *lpService = lpDialog->findChild<QPushButton *>("btnRight");
    auto *lpClose = lpDialog->findChild<QPushButton *>("btnLeft");
    QCOMPARE(lpService->isVisible(), advice.isEmpty());
    QCOMPARE(lpClose->text(), advice.isEmpty() ? QString::fromUtf8("取消") : QString::fromUtf8("知道了"));
    if (!advice.isEmpty()) {
        // Advice is read: as large as the buttons' text, dark, whole, and clear of the button.
        auto *lpAdvice = lpDialog->findChild<QLabel *>("labelDetail");
        QVERIFY(lpAdvice->font().pixelSize() >= 14);
        QVERIFY(lpAdvice->palette().color(QPalette::WindowText).lightness() < 128);
        QVERIFY(lpAdvice->height() >= lpAdvice->heightForWidth(lpAdvice->width()));
        const int nGap = lpClose->mapTo(lpDialog, QPoint(0, 0)).y()
                         - lpAdvice->mapTo(lpDialog, QPoint(0, lpAdvice->height())).y();
        QVERIFY2(nGap >= 12, qPrintable(QString::number(nGap)));
        QVERIFY(lpDialog->rect().contains(QRect(lpClose->mapTo(lpDialog, QPoint(0, 0)), lpClose->size())));
    }
    const QImage stShot = shownScreen(lpDialog->frameGeometry());
    QVERIFY(!stShot.isNull());
    QVERIFY(stShot.save(QDir(shotsDir(QStringLiteral("nextrun")))
                            .filePath(QStringLiteral("creation_failed_%1.png").arg(QTest::currentDataTag()).replace(' ', '_'))));

    const QPointer<CQDlgFail> stOpen = lpDialog;
    QVERIFY(XInput::clickWidget(lpClose));
    QTRY_VERIFY(!stOpen);
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList{QString::fromUtf8("一月.txt=u")});
}

void TestNextRun::timesAfterRunShowTheNextRun_data()
{
    QTest::addColumn<QString>("box");          // the time ticked after the first run
    QTest::addColumn<QString>("next");         // what the rows say then, and after the second run
    QTest::addColumn<QString>("after");
    QTest::addColumn<QDateTime>("modified");   // the files' last-write time after the second run
    const QDateTime dtFirst(QDate(2001, 2, 3), QTime(4, 5, 6));
    const QDateTime dtSecond(QDate(2002, 3, 4), QTime(5, 6, 7));
    // This system keeps the creation time it gave an entry: the run refuses
    // another one before it writes any time, and the rows say so beforehand.
    const QString szFixed = QString::fromUtf8("无法修改创建时间");
    QTest::newRow("创建时间") << "checkFileAttrCreateTime" << szFixed << szFixed << dtFirst;
    QTest::newRow("修改时间") << "checkFileAttrModificationTime" << QString::fromUtf8("待处理")
                          << QString::fromUtf8("修改成功") << dtSecond;
}

void TestNextRun::timesAfterRunShowTheNextRun()
{
    QFETCH(QString, box);
    QFETCH(QString, next);
    QFETCH(QString, after);
    QFETCH(QDateTime, modified);
    widget<QPushButton>("btnPageChangeFileAttr")->click();
    QCOMPARE(operParamStore().businessType, BusinessFileTime);
    QVERIFY(TestFiles::write(path("a.txt"), "a") && TestFiles::write(path("b.txt"), "b"));
    addAndWait({path("a.txt"), path("b.txt")});
    // Times far from the files' own, so that no creation time asked for is the present one.
    auto *lpCreated = widget<QDateTimeEdit>("editFileAttrCreateTime");
    auto *lpModified = widget<QDateTimeEdit>("editFileAttrModificationTime");
    lpCreated->setDateTime(QDateTime(QDate(2000, 1, 2), QTime(3, 4, 5)));
    lpModified->setDateTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    widget<QCheckBox>("checkFileAttrModificationTime")->setChecked(true);
    startAndWait();
    const QString szDone = QString::fromUtf8("修改成功");
    QCOMPARE(paintedStatuses(Time::Status), (QStringList{szDone, szDone}));
    // The run unticks the time it wrote; its outcome stays beside the rows.
    QVERIFY(!widget<QCheckBox>("checkFileAttrModificationTime")->isChecked());

    lpModified->setDateTime(QDateTime(QDate(2002, 3, 4), QTime(5, 6, 7)));
    QCOMPARE(paintedStatuses(Time::Status), (QStringList{szDone, szDone}));
    setChecked(qPrintable(box), true);
    QTRY_COMPARE(paintedStatuses(Time::Status), (QStringList{next, next}));
    shot(QStringLiteral("times_then_") + box);

    startAndWait();
    QCOMPARE(paintedStatuses(Time::Status), (QStringList{after, after}));
    for (const QString &szName : {QStringLiteral("a.txt"), QStringLiteral("b.txt")})
        QCOMPARE(QFileInfo(path(szName)).lastModified(), modified);
}

void TestNextRun::timeChangedAfterRunShowsTheNextRun_data()
{
    QTest::addColumn<bool>("undone");         // 撤销 with 修改时间 ticked, then the panel's time typed; else a cell's
    QTest::addColumn<QStringList>("next");    // what the rows say then
    QTest::addColumn<QList<int>>("years");    // of the files' last-write times after the next run
    const QString szPending = QString::fromUtf8("待处理");
    QTest::newRow("typed into a cell") << false << QStringList{szPending, QString::fromUtf8("修改成功")}
                                       << QList<int>{2005, 2001};
    QTest::newRow("ticked time, after an undo") << true << QStringList{szPending, szPending} << QList<int>{2005, 2005};
}

void TestNextRun::timeChangedAfterRunShowsTheNextRun()
{
    // After a time run, a time typed for the next run makes the rows it
    // applies to read as pending, whatever they held.
    QFETCH(bool, undone);
    QFETCH(QStringList, next);
    QFETCH(QList<int>, years);
    choosePage("btnPageChangeFileAttr", BusinessFileTime);
    QVERIFY(TestFiles::write(path("a.txt"), "a") && TestFiles::write(path("b.txt"), "b"));
    addAndWait({path("a.txt"), path("b.txt")});
    auto *lpModified = widget<QDateTimeEdit>("editFileAttrModificationTime");
    lpModified->setDateTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    // Set up as the first run's settings, not under test.
    widget<QCheckBox>("checkFileAttrModificationTime")->setChecked(true);
    startAndWait();
    const QString szDone = QString::fromUtf8("修改成功");
    QCOMPARE(paintedStatuses(Time::Status), (QStringList{szDone, szDone}));

    if (undone) {
        // b.txt written since: the undo leaves it, and its row says so.
        setChecked("checkFileAttrModificationTime", true);
        QTRY_VERIFY(TestFiles::changeTimePassed(path("b.txt")));
        QVERIFY(TestFiles::writeInPlace(path("b.txt"), "B"));
        undoAndWait();
        QTRY_COMPARE(paintedStatuses(Time::Status).value(0), QString::fromUtf8("待处理"));
        QVERIFY(paintedStatuses(Time::Status).value(1) != QString::fromUtf8("待处理"));
        typeYear(lpModified, 2005);
    } else {
        CQFileTableView *lpView = window()->currentFileView();
        const QRect stCell = lpView->visualRect(window()->currentProxyModel()->index(0, Time::Modified));
        QVERIFY(XInput::click(lpView->viewport()->mapToGlobal(stCell.center())));
        CQFileTimeEdit *lpCell = nullptr;
        QTRY_VERIFY((lpCell = lpView->viewport()->findChild<CQFileTimeEdit *>()) && lpCell->isVisible());
        typeYear(lpCell->dateTimeEdit(), 2005);
        const QPointer<CQFileTimeEdit> stOpen = lpCell;
        QVERIFY(XInput::keyClick(Qt::Key_Return));
        QTRY_VERIFY(!stOpen || !stOpen->isVisible());
    }
    QTRY_COMPARE(paintedStatuses(Time::Status), next);
    shot(QStringLiteral("time_changed_%1").arg(undone ? "after_undo" : "in_cell"));

    startAndWait();
    QCOMPARE(QFileInfo(path("a.txt")).lastModified().date().year(), years.at(0));
    QCOMPARE(QFileInfo(path("b.txt")).lastModified().date().year(), years.at(1));
}

void TestNextRun::ownCopiesShowInTheNextRun_data()
{
    QTest::addColumn<bool>("autoRename");
    QTest::addColumn<QString>("name");    // the row's, once "out2" is chosen again, and after the run
    QTest::addColumn<QString>("status");  // painted then
    QTest::addColumn<QString>("outcome"); // painted after the run
    QTest::addColumn<QStringList>("tree");
    const QString a = QString::fromUtf8("占.jpg"), b = QString::fromUtf8("占(1).jpg");
    QTest::newRow("renumbering on") << true << b << QString::fromUtf8("待处理") << QString::fromUtf8("重命名成功")
                                    << QStringList{"out1/", "out2/", "out2/" + a + "=x", "out2/" + b + "=x", "x.jpg=x"};
    QTest::newRow("renumbering off") << false << a << QString::fromUtf8("文件已存在")
                                     << QString::fromUtf8("文件已存在")
                                     << QStringList{"out1/", "out2/", "out2/" + a + "=x", "x.jpg=x"};
}

void TestNextRun::ownCopiesShowInTheNextRun()
{
    // The copy a run made takes its name in the output folder: chosen again
    // after another folder, the folder shows it to the next run.
    QFETCH(bool, autoRename);
    QFETCH(QString, name);
    QFETCH(QString, status);
    QFETCH(QString, outcome);
    QFETCH(QStringList, tree);
    operParamStore().autoRename = autoRename;
    operParamStore().autoCreateDir = false;
    QVERIFY(QDir().mkpath(path("out1")) && QDir().mkpath(path("out2")));
    QVERIFY(TestFiles::write(path("x.jpg"), "x"));
    addAndWait({path("x.jpg")});
    nameWithoutNumbers(QString::fromUtf8("占"));
    chooseSaveMode(2);
    chooseOutputFolder(path("out2"));
    const QString szName = QString::fromUtf8("占.jpg");
    QTRY_COMPARE(column(Rename::NewName), QStringList{szName});
    startAndWait();
    QCOMPARE(column(Rename::Status), QStringList{copiedInto("out2")});

    chooseOutputFolder(path("out1"));
    QTRY_COMPARE(paintedStatuses(), QStringList{QString::fromUtf8("待处理")});
    QCOMPARE(column(Rename::NewName), QStringList{szName});
    chooseOutputFolder(path("out2"));
    QTRY_COMPARE(column(Rename::NewName), QStringList{name});
    QTRY_COMPARE(paintedStatuses(), QStringList{status});
    shot(autoRename ? QStringLiteral("own_copy_renumbered") : QStringLiteral("own_copy"));

    startAndWait();
    if (autoRename)
        QCOMPARE(column(Rename::Status), QStringList{copiedInto("out2")});
    else
        QCOMPARE(paintedStatuses(), QStringList{outcome});
    QCOMPARE(column(Rename::NewName), QStringList{name});
    tree.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), tree);
}

void TestNextRun::runShowsTheNameItGave_data()
{
    QTest::addColumn<int>("mode");       // item of 保存方式
    QTest::addColumn<QString>("folder"); // where the entry goes, under the test's folder
    QTest::addColumn<QStringList>("tree");
    const QString a = QString::fromUtf8("占.jpg"), b = QString::fromUtf8("占(1).jpg");
    QTest::newRow("覆盖原文件") << 0 << "" << QStringList{"out/", a + "=other", b + "=x"};
    QTest::newRow("移动至") << 1 << "out/" << QStringList{"out/", "out/" + a + "=other", "out/" + b + "=x"};
    QTest::newRow("另存至") << 2 << "out/" << QStringList{"out/", "out/" + a + "=other", "out/" + b + "=x", "x.jpg=x"};
}

void TestNextRun::runShowsTheNameItGave()
{
    // Another program takes the name after the row has shown it: the run gives
    // the entry a number, and the row then shows the name the entry got.
    QFETCH(int, mode);
    QFETCH(QString, folder);
    QFETCH(QStringList, tree);
    operParamStore().autoRename = true;
    operParamStore().autoCreateDir = false;
    QVERIFY(QDir().mkpath(path("out")));
    QVERIFY(TestFiles::write(path("x.jpg"), "x"));
    addAndWait({path("x.jpg")});
    nameWithoutNumbers(QString::fromUtf8("占"));
    if (mode != 0) {
        chooseSaveMode(mode);
        chooseOutputFolder(path("out"));
    }
    QTRY_COMPARE(column(Rename::NewName), QStringList{QString::fromUtf8("占.jpg")});
    QCOMPARE(paintedStatuses(), QStringList{QString::fromUtf8("待处理")});
    QVERIFY(TestFiles::write(path(folder + QString::fromUtf8("占.jpg")), "other"));

    startAndWait();
    QCOMPARE(column(Rename::NewName), QStringList{QString::fromUtf8("占(1).jpg")});
    // A copy's row says where the copy went.
    const auto fnDone = [&]() {
        return mode == 2 ? column(Rename::Status) == QStringList{copiedInto("out")}
                         : paintedStatuses() == QStringList{QString::fromUtf8("重命名成功")};
    };
    QVERIFY(fnDone());
    // Its cell opened and left as it was, the row shows the same again.
    editNewName(0, QString());
    QTRY_COMPARE(column(Rename::NewName), QStringList{QString::fromUtf8("占(1).jpg")});
    QVERIFY(fnDone());
    tree.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), tree);
}

void TestNextRun::folderRowsFollowAChangeForFiles_data()
{
    QTest::addColumn<bool>("moveMode"); // 移动至 chosen, else "out1" and then "out2" again
    QTest::addColumn<bool>("autoRename");
    QTest::addColumn<QString>("name"); // the folder row's, back on its page
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("tree"); // after the folders' second run
    const QString a = QString::fromUtf8("夹"), b = QString::fromUtf8("夹(1)");
    const QStringList stFirst{"f.txt=f", "out1/", "out2/", "out2/" + a + "/", "out2/" + a + "/in.txt=i"};
    const QStringList stSource{"d/", "d/in.txt=i"};
    const QStringList stSecond{"out2/" + b + "/", "out2/" + b + "/in.txt=i"};
    const QString szPending = QString::fromUtf8("待处理"), szTaken = QString::fromUtf8("文件已存在");
    QTest::newRow("移动至, renumbering on") << true << true << b << szPending << stFirst + stSecond;
    QTest::newRow("移动至, renumbering off") << true << false << a << szTaken << stFirst + stSource;
    QTest::newRow("output folder, renumbering on") << false << true << b << szPending << stFirst + stSource + stSecond;
    QTest::newRow("output folder, renumbering off") << false << false << a << szTaken << stFirst + stSource;
}

void TestNextRun::folderRowsFollowAChangeForFiles()
{
    // Both rename tables share 保存方式 and the output folder: changed while
    // renaming files, they decide what the folder rows say next.
    QFETCH(bool, moveMode);
    QFETCH(bool, autoRename);
    QFETCH(QString, name);
    QFETCH(QString, status);
    QFETCH(QStringList, tree);
    operParamStore().autoRename = autoRename;
    operParamStore().autoCreateDir = false;
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"out1/", "out2/", "d/in.txt=i", "f.txt=f"}));
    // A file listed, so that the bar under the file list shows.
    addAndWait({path("f.txt")});
    choosePage("btnPageDirRename", BusinessRenameDir);
    addAndWait({path("d")});
    nameWithoutNumbers(QString::fromUtf8("夹"));
    chooseSaveMode(2);
    chooseOutputFolder(path("out2"));
    QTRY_COMPARE(column(Rename::NewName), QStringList{QString::fromUtf8("夹")});
    startAndWait();
    QCOMPARE(column(Rename::Status), QStringList{copiedInto("out2")});

    choosePage("btnPageFileRename", BusinessRenameFile);
    if (moveMode) {
        chooseSaveMode(1);
    } else {
        chooseOutputFolder(path("out1"));
        chooseOutputFolder(path("out2"));
    }
    choosePage("btnPageDirRename", BusinessRenameDir);
    QTRY_COMPARE(column(Rename::NewName), QStringList{name});
    QTRY_COMPARE(paintedStatuses(), QStringList{status});
    shot(QStringLiteral("folders_after_change_%1%2").arg(moveMode ? "mode" : "folder", autoRename ? "_renumbered" : ""));

    startAndWait();
    tree.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), tree);
}

void TestNextRun::takenSubFolderShowsWhereFilesGo_data()
{
    QTest::addColumn<int>("mode"); // the item of 保存方式; -1: 创建文件
    QTest::addColumn<bool>("link"); // the sub-folder's name is a link to another folder, else another user's folder
    QTest::newRow("移动至, another user's folder") << 1 << false;
    QTest::newRow("另存至, a link") << 2 << true;
    QTest::newRow("创建文件, another user's folder") << -1 << false;
}

void TestNextRun::takenSubFolderShowsWhereFilesGo()
{
    // The automatic sub-folder's name is someone else's: the files go into a
    // numbered one of the user's own, and the rows, the bar under the list, its
    // open button, the toast and the cells' tips all name that one, before
    // the run and after it.
    QFETCH(int, mode);
    QFETCH(bool, link);
    if (!link && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    const ForeignOwner::TakeBackAtEnd takeBack(m_dir->path());
    operParamStore().autoCreateDir = true;
    const auto restore = qScopeGuard([]() { operParamStore().autoCreateDir = false; });
    const QString szTaken = path("out/" + QCoreApplication::translate("CFramelessWindow", "Tolvane"));
    const QString szOwn = szTaken + QStringLiteral("(1)");
    const QString szShown = QDir::toNativeSeparators(szOwn);
    QVERIFY(QDir().mkpath(path("out")) && QDir().mkpath(path("else")));
    QVERIFY(link ? QFile::link(path("else"), szTaken) : QDir().mkdir(szTaken) && ForeignOwner::give({szTaken}));
    QVERIFY(TestFiles::write(path("x.txt"), "x"));
    const QString szName = QString::fromUtf8("新.txt");

    const bool blCreate = mode < 0;
    const int nWhere = blCreate ? int(Create::Path) : mode == 1 ? int(Rename::Location) : int(Rename::Status);
    if (blCreate) {
        setUpCreation(1, false, QString::fromUtf8("新"));
        chooseCreateFolder(path("out"));
        QTRY_COMPARE(column(Create::Path), QStringList{locationText(szOwn)});
    } else {
        addAndWait({path("x.txt")});
        nameWithoutNumbers(QString::fromUtf8("新"));
        chooseSaveMode(mode);
        chooseOutputFolder(path("out"));
    }
    auto *lpField = widget<QLabel>(blCreate ? "labelCreateFileOutputDir" : "labelSaveToDir");
    QTRY_COMPARE(lpField->toolTip(), szShown);
    QVERIFY2(lpField->text().endsWith(QStringLiteral("(1)")), qPrintable(lpField->text()));
    shot(QStringLiteral("taken_sub_folder_before_%1").arg(mode + 1));

    startAndWait(false);
    QCOMPARE(TestFiles::read(szOwn + '/' + szName), QByteArray(blCreate ? "" : "x"));
    QVERIFY(QDir(szTaken).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // Each row names the folder its file is in, its end shown however narrow the cell.
    const QString szWhere = blCreate || mode == 1 ? locationText(szOwn)
                                                  : QString::fromUtf8("已另存至 ") + szShown;
    QCOMPARE(column(nWhere), QStringList{szWhere});
    QVERIFY2(paintedStatuses(nWhere).value(0).endsWith(szWhere.right(4)), qPrintable(paintedStatuses(nWhere).value(0)));
    if (blCreate) {
        QCOMPARE(paintedStatuses(Create::Status), QStringList{QString::fromUtf8("创建成功")});
        for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
            if (lpWidget != window() && lpWidget->isWindow() && lpWidget->isVisible())
                lpWidget->close();
        }
    } else {
        const QString szToast = (mode == 1 ? QString::fromUtf8("已移动至 ") : QString::fromUtf8("已另存至 ")) + szShown;
        QTRY_VERIFY2(toastLines().contains(szToast), qPrintable(toastLines().join(QLatin1Char('|'))));
        shot(QStringLiteral("taken_sub_folder_after_%1").arg(mode + 1));
    }
    QCOMPARE(lpField->toolTip(), szShown);
    m_fixture->revealer.calls.clear();
    clickOn(widget<QPushButton>(blCreate ? "btnOpenCreateFileOutputDir" : "btnOpenSaveToDir"));
    QTRY_COMPARE(m_fixture->revealer.calls, QStringList{QStringLiteral("open:") + szShown});

    // The cell too narrow for the whole folder shows it whole in its tip.
    QString szTip;
    cellTip(0, nWhere, szTip);
    QCOMPARE(szTip, szWhere);
    shot(QStringLiteral("taken_sub_folder_tip_%1").arg(mode + 1));
}

void TestNextRun::refusedOutputFolderSaysWhy_data()
{
    QTest::addColumn<int>("mode");          // the item of 保存方式
    QTest::addColumn<QString>("operation"); // of the file system that refuses
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("asked");     // in the dialog before the run; empty: no dialog
    QTest::addColumn<QString>("status");    // of the row after the run; empty: no run
    // The disk or folder refuses the output folder the run makes.
    QTest::newRow("移动至, write-protected") << 1 << "makeHeldDir" << int(WinError::WriteProtect) << QString()
                                           << QString::fromUtf8("介质受写入保护");
    QTest::newRow("另存至, denied") << 2 << "makeHeldDir" << int(WinError::AccessDenied) << QString()
                                  << QString::fromUtf8("拒绝访问");
    // The check before a copy finds the folder write-protected.
    QTest::newRow("另存至 onto a write-protected disk") << 2 << "createHeldFile" << int(WinError::WriteProtect)
                                                      << QString::fromUtf8("介质受写入保护") << QString();
}

void TestNextRun::refusedOutputFolderSaysWhy()
{
    // Refused by the system ("access denied" and "write-protected" from a
    // stand-in of the file system, as CI runs as root), the rows and the check
    // before the run say why in the system's words, not only that nothing
    // could be made.
    QFETCH(int, mode);
    QFETCH(QString, operation);
    QFETCH(int, code);
    QFETCH(QString, asked);
    QFETCH(QString, status);
    operParamStore().autoCreateDir = true;
    const auto restore = qScopeGuard([]() { operParamStore().autoCreateDir = false; });
    QVERIFY(QDir().mkpath(path("out")) && TestFiles::write(path("x.txt"), "x"));
    addAndWait({path("x.txt")});
    nameWithoutNumbers(QString::fromUtf8("新"));
    chooseSaveMode(mode);
    chooseOutputFolder(path("out"));
    CFakeFileSystem fake;
    fake.failWith(operation, path("out"), code);
    if (asked.isEmpty()) {
        startAndWait();
        QCOMPARE(paintedStatuses(), QStringList{status});
        shot(QStringLiteral("refused_output_%1").arg(mode));
    } else {
        QString szAsked;
        {
            const CModalWatch watch = inspectNextModal(
                [&](QDialog *lpDialog) {
                    szAsked = lpDialog->findChild<QLabel *>(QStringLiteral("labelText"))->text();
                    const QImage stShot = shownScreen(lpDialog->frameGeometry());
                    QVERIFY(stShot.save(QDir(shotsDir(QStringLiteral("nextrun"))).filePath("write_protected_check.png")));
                },
                QStringLiteral("Esc"));
            clickOn(widget<QPushButton>("btnStartOperation"));
            QTRY_VERIFY(!szAsked.isEmpty());
        }
        QVERIFY2(szAsked.contains(asked), qPrintable(szAsked));
        QCOMPARE(paintedStatuses(), QStringList{QString::fromUtf8("待处理")});
    }
    QCOMPARE(TestFiles::read(path("x.txt")), QByteArray("x"));
}

VELMO_FORM_TEST_MAIN(TestNextRun)
#include "tst_nextrun_gui.moc"
