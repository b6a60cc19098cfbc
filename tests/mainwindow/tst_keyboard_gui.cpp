#include "CQDlgTipSimple.h"
#include "CWorkerProgress.h"
#include "FocusMark.h"
#include "OperParamStore.h"
#include "OutputDirChooser.h"
#include "support/FormTestSupport.h"
#include "support/OwnXServer.h"
#include "support/Shots.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/XInput.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QtTest>

// The main window as a keyboard user meets it: keys pressed through the X
// server (one of the test's own, with a window manager), on the window at the
// size it picks for itself and the screen's own DPI. Tab goes in reading
// order and stops only where a key does something, Return and Enter press the
// focused button, and the ring that marks keyboard focus shows on every
// control, 开始重命名 included, round check boxes, and again after a dialog.
// Pictures go to build/screenshots/keyboard/ (or VELMO_SHOTS_DIR).
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void tabFollowsReadingOrder_data();
    void tabFollowsReadingOrder();
    void returnPressesFocusedButton_data();
    void returnPressesFocusedButton();
    void ringShowsOnStartButton();
    void ringComesBackAfterDialog();
    void ringLeavesBoxWhole_data();
    void ringLeavesBoxWhole();
    void chooserOpensPickerByKey_data();
    void chooserOpensPickerByKey();
    void ringComesBackAfterPicker();
    void chooserOpensOnRelease_data();
    void chooserOpensOnRelease();
    void chooserLooks();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    QWidget *widget(const QByteArray &szName) const { return m_fixture->widget<QWidget>(QString::fromLatin1(szName)); }
    // Shows the business type of szPage, with files or folders listed when blRows.
    void showPage(const QByteArray &szPage, bool blRows);
    // Activates the window and gives szFrom the focus as a click would (no ring).
    void focusByClick(QWidget *lpControl);
    // Presses nKey through X and waits until the focus has left lpFrom.
    void pressAndLeave(int nKey, const QWidget *lpFrom);
    // Presses Tab from the focus until lpControl has it.
    void tabTo(QWidget *lpControl);
    // Calls fnStep with the active modal window every 20 ms, from the
    // window's own event loop, until it returns true; while the timer lives.
    std::unique_ptr<QTimer> onActiveModal(const std::function<bool(QWidget *)> &fnStep);
    // The 另存至 page with its output-folder chooser shown; the chooser.
    QWidget *showSaveToChooser();
    // Tab from the save type, after a click on it, to lpChooser.
    void tabToChooser(QWidget *lpChooser);
    // Whether the keyboard's ring is round lpControl.
    bool ringOn(const QWidget *lpControl) const;

    std::unique_ptr<CWindowFixture> m_fixture;
    QTemporaryDir m_files;
    QString m_szShots;
};

namespace {

// The control and the band around it, as its parent shows it.
QImage lookOf(const QWidget *lpControl)
{
    return lpControl->parentWidget()->grab(lpControl->geometry().adjusted(-3, -3, 3, 3)).toImage();
}

// Pixels that differ plainly (by more than a sixth of the full range, summed over the channels).
int plainlyChanged(const QImage &stA, const QImage &stB)
{
    if (stA.size() != stB.size())
        return -1;
    int nChanged = 0;
    for (int y = 0; y < stA.height(); ++y) {
        for (int x = 0; x < stA.width(); ++x) {
            const QColor stOne = stA.pixelColor(x, y);
            const QColor stOther = stB.pixelColor(x, y);
            if (qAbs(stOne.red() - stOther.red()) + qAbs(stOne.green() - stOther.green()) +
                    qAbs(stOne.blue() - stOther.blue()) >
                128)
                ++nChanged;
        }
    }
    return nChanged;
}

// A control a key acts on: no frame, title or panel (an output-folder field is one, through its chooser).
bool isControl(const QWidget *lpWidget)
{
    return qobject_cast<const QAbstractButton *>(lpWidget) || qobject_cast<const QLineEdit *>(lpWidget) ||
           qobject_cast<const QTextEdit *>(lpWidget) || qobject_cast<const QComboBox *>(lpWidget) ||
           qobject_cast<const QAbstractSpinBox *>(lpWidget) ||
           lpWidget->findChild<COutputDirChooser *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void TestKeyboard::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    // The program's own application sheet: the style draws no focus rectangle of its own.
    qApp->setStyleSheet(FocusMark::applicationSheet());
    m_szShots = shotsDir(QStringLiteral("keyboard"));
    QVERIFY(m_files.isValid());
    for (const char *szName : {"会议记录.docx", "IMG_0001.jpg"}) {
        QFile stFile(m_files.filePath(QString::fromUtf8(szName)));
        QVERIFY(stFile.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(m_files.path()).mkdir(QStringLiteral("照片")));
    operParamStore().businessType = BusinessRenameFile;
    m_fixture = std::make_unique<CWindowFixture>();
    // Where and how large the window itself chooses.
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void TestKeyboard::cleanupTestCase()
{
    m_fixture.reset();
}

void TestKeyboard::init()
{
    QVERIFY2(FormTest::problems().isEmpty(), qPrintable(FormTest::problems().join('\n')));
    qobject_cast<QPushButton *>(widget("btnRenameSettingCustom"))->click();
    // 覆盖原文件: no output folder.
    qobject_cast<QComboBox *>(widget("comboSaveAsTypeSwitch"))->setCurrentIndex(0);
}

void TestKeyboard::showPage(const QByteArray &szPage, bool blRows)
{
    auto *lpPage = qobject_cast<QPushButton *>(widget(szPage));
    QVERIFY(lpPage);
    lpPage->click();
    QTRY_VERIFY(lpPage->isChecked());
    if (!blRows || window()->currentFileModel()->rowCount() > 0)
        return;
    auto *lpAddFile = qobject_cast<QPushButton *>(widget("btnAddFile"));
    if (lpAddFile->isVisible()) {
        m_fixture->pickerAnswers.enqueue({m_files.filePath(QString::fromUtf8("会议记录.docx")),
                                          m_files.filePath(QStringLiteral("IMG_0001.jpg"))});
        lpAddFile->click();
    } else {
        m_fixture->pickerAnswers.enqueue({m_files.filePath(QString::fromUtf8("照片"))});
        qobject_cast<QPushButton *>(widget("btnAddDir"))->click();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!window()->parseProgress()->isRunning(), 30000);
    QTRY_VERIFY(window()->currentFileModel()->rowCount() > 0);
}

void TestKeyboard::focusByClick(QWidget *lpControl)
{
    window()->activateWindow();
    QTRY_VERIFY(window()->isActiveWindow());
    // Qt may take the window for active before the server gives it the
    // keyboard (a busy dialog of the add just closed): a key sent then is lost.
    QTRY_VERIFY(XInput::holdsInputFocus(window()));
    lpControl->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(lpControl->hasFocus());
}

void TestKeyboard::pressAndLeave(int nKey, const QWidget *lpFrom)
{
    QVERIFY(XInput::keyClick(nKey));
    QTRY_VERIFY(QApplication::focusWidget() != lpFrom);
}

std::unique_ptr<QTimer> TestKeyboard::onActiveModal(const std::function<bool(QWidget *)> &fnStep)
{
    auto lpTimer = std::make_unique<QTimer>();
    lpTimer->setInterval(20);
    QTimer *lpRaw = lpTimer.get();
    connect(lpRaw, &QTimer::timeout, this, [lpRaw, fnStep] {
        QWidget *lpModal = QApplication::activeModalWidget();
        if (lpModal && QApplication::activeWindow() == lpModal && fnStep(lpModal))
            lpRaw->stop();
    });
    lpRaw->start();
    return lpTimer;
}

void TestKeyboard::tabTo(QWidget *lpControl)
{
    for (int i = 0; i < 60 && !lpControl->hasFocus(); ++i) {
        pressAndLeave(Qt::Key_Tab, QApplication::focusWidget());
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(lpControl->hasFocus(), lpControl->objectName().toLatin1().constData());
}

void TestKeyboard::tabFollowsReadingOrder_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<QStringList>("stops");
    const QStringList stTitle{"btnAppMenu", "btnMini", "btnMax", "btnClose"};
    const QStringList stBottom{"btnOfficeWeb", "btnOnlineKeFu"};
    const QStringList stFileList{"btnAddFile", "btnAddDir", "btnStartOperation", "btnClearFileList"};
    const QStringList stDirList{"btnAddDir", "btnStartOperation", "btnClearFileList"};
    const QStringList stSequence{"checkSeqNum", "checkSeqNumOnly", "radioSeqNumPosBegin", "radioSeqNumTypeNumber",
                                 "spinSeqNumStart", "spinSeqNumStep", "spinSeqNumDigit"};
    const QStringList stCase{"comboBaseNameWordCaseSwitch", "comboBaseNameSimTraSwitch", "comboBaseNamePinyinSwitch"};
    const QStringList stCustom = QStringList{"btnRenameSettingCustom", "editBaseNameNew"} + stCase + stSequence;
    const QStringList stTimes{"checkFileAttrCreateTime", "checkFileAttrModificationTime"};
    const QStringList stExtractOutput{"editExtractOutputFileName", "comboExtractOutputFileFormat",
                                      "divChangeExtractOutputDir", "btnOpenExtractOutputDir"};
    auto row = [&](const char *szTag, const char *szPage, bool blRows, const QStringList &stMiddle) {
        QTest::newRow(szTag) << QByteArray(szPage) << QByteArray() << blRows
                             << stTitle + QStringList{QString::fromLatin1(szPage)} + stMiddle + stBottom;
    };
    row("file names, empty list", "btnPageFileRename", false,
        QStringList{"btnAddFile", "btnAddDir", "btnDragFile", "btnSettingReset"} + stCustom +
            QStringList{"checkExtName"});
    row("file names", "btnPageFileRename", true,
        stFileList + QStringList{"comboSaveAsTypeSwitch", "btnSettingReset"} + stCustom + QStringList{"checkExtName"});
    row("folder names", "btnPageDirRename", true,
        stDirList + QStringList{"comboSaveAsTypeSwitch", "btnSettingReset"} + stCustom);
    row("file times", "btnPageChangeFileAttr", true, stFileList + QStringList{"btnSettingReset"} + stTimes);
    row("folder times", "btnPageChangeDirAttr", true, stDirList + QStringList{"btnSettingReset"} + stTimes);
    row("file name extraction", "btnPageExtractFileName", true,
        stFileList +
            QStringList{"btnSettingReset", "checkExtractExtName", "checkExtractFilePath", "checkExtractFileCreateTime",
                        "checkExtractFileModificationTime"} +
            stExtractOutput);
    row("folder name extraction", "btnPageExtractDirName", true,
        stDirList +
            QStringList{"btnSettingReset", "checkExtractFilePath", "checkExtractFileCreateTime",
                        "checkExtractFileModificationTime"} +
            stExtractOutput);
    // The rule panel of each way to rename.
    auto setting = [&](const char *szTag, const char *szSetting, const QStringList &stPanel) {
        QTest::newRow(szTag) << QByteArray("btnPageFileRename") << QByteArray(szSetting) << true
                             << stTitle + QStringList{"btnPageFileRename"} + stFileList +
                                    QStringList{"comboSaveAsTypeSwitch", "btnSettingReset", szSetting} + stPanel +
                                    stBottom;
    };
    setting("insert", "btnRenameSettingInsert",
            QStringList{"radioBaseNameInsertPosStart", "editBaseNameInsertInsert"} + stCase + stSequence +
                QStringList{"checkExtName"});
    setting("replace", "btnRenameSettingReplace",
            QStringList{"editBaseNameSearch", "editBaseNameReplace"} + stCase +
                QStringList{"editBaseNameSeparator", "checkExtName"});
    setting("delete", "btnRenameSettingDelete",
            QStringList{"comboBaseNameDeleteTypeSwitch", "radioBaseNameDeleteBySearch", "editBaseNameDeleteSearch"} +
                stCase + QStringList{"checkExtName"});
    setting("rule file", "btnRenameSettingImport",
            QStringList{"comboRuleTypeSwicth", "btnImportRuleFileTip", "btnSelectRuleFile"});
    row("file creation", "btnPageCreateFile", false,
        QStringList{"btnSettingReset", "btnCreateFileSettingImport", "comboCreateFileType",
                    "divChangeCreateFileOutputDir", "btnOpenCreateFileOutputDir", "btnImportRuleFileTip",
                    "btnSelectRuleFile"});
}

// From the page button round the whole window with Tab, and back with
// Shift+Tab: every stop a control, in reading order, top-left to bottom-right.
void TestKeyboard::tabFollowsReadingOrder()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, setting);
    QFETCH(bool, rows);
    QFETCH(QStringList, stops);
    showPage(page, rows);
    if (!setting.isEmpty())
        qobject_cast<QPushButton *>(widget(setting))->click();
    QWidget *lpPage = widget(page);
    focusByClick(lpPage);
    QStringList stSeen;
    for (int i = 0; i < 2 * stops.size() && stSeen.size() < stops.size(); ++i) {
        const QWidget *lpFrom = QApplication::focusWidget();
        pressAndLeave(Qt::Key_Tab, lpFrom);
        QWidget *lpAt = QApplication::focusWidget();
        QVERIFY(lpAt);
        QVERIFY2(isControl(lpAt), qPrintable(lpAt->objectName()));
        stSeen << lpAt->objectName();
        if (lpAt == lpPage)
            break;
    }
    // The cycle as a list from the top of the window.
    const int nPage = stSeen.indexOf(QString::fromLatin1(page));
    QVERIFY2(nPage >= 0, qPrintable(stSeen.join(' ')));
    const QStringList stCycle = stSeen.mid(nPage + 1) + stSeen.mid(0, nPage + 1);
    const int nTop = stCycle.indexOf(stops.first());
    QVERIFY2(nTop >= 0, qPrintable(stSeen.join(' ')));
    QCOMPARE(stCycle.mid(nTop) + stCycle.mid(0, nTop), stops);

    // Shift+Tab goes the same way back.
    QStringList stBack;
    for (int i = 0; i < stops.size(); ++i) {
        pressAndLeave(Qt::Key_Backtab, QApplication::focusWidget());
        stBack.prepend(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(stBack.size(), stops.size());
    const int nBackTop = stBack.indexOf(stops.first());
    QCOMPARE(stBack.mid(nBackTop) + stBack.mid(0, nBackTop), stops);
}

void TestKeyboard::returnPressesFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

// Return or the keypad's Enter on a button reached by Tab presses it: 添加文件
// asks for files.
void TestKeyboard::returnPressesFocusedButton()
{
    QFETCH(int, key);
    showPage("btnPageFileRename", false);
    auto *lpAddFile = widget("btnAddFile");
    focusByClick(widget("btnPageFileRename"));
    tabTo(lpAddFile);
    const int nAsked = m_fixture->pickerRequests.size();
    QVERIFY(XInput::keyClick(key));
    QTRY_COMPARE(m_fixture->pickerRequests.size(), nAsked + 1);
    QTRY_VERIFY(window()->isActiveWindow());
    QVERIFY(lpAddFile->hasFocus());
}

// 开始重命名 is filled with the theme's blue: its ring must show on it as plainly
// as on any light control, a line round the whole button.
void TestKeyboard::ringShowsOnStartButton()
{
    showPage("btnPageFileRename", true);
    auto *lpStart = widget("btnStartOperation");
    QTRY_VERIFY(lpStart->isEnabled());
    focusByClick(lpStart);
    const QImage stPlain = lookOf(lpStart);
    focusByClick(widget("btnPageFileRename"));
    tabTo(lpStart);
    QTRY_VERIFY(plainlyChanged(lookOf(lpStart), stPlain) >= lpStart->width() + lpStart->height());
    const QImage stShot = shownScreen(QRect(lpStart->mapToGlobal(QPoint(-40, -20)), lpStart->size() + QSize(80, 40)));
    QVERIFY(!stShot.isNull());
    QVERIFY(stShot.save(QDir(m_szShots).filePath(QStringLiteral("start_button_focused.png"))));
}

// Return on 添加文件 reached by Tab; the file is listed already, so a notice
// comes up. Tab to its OK button and Enter close it: the focus is back on
// 添加文件, ring and all.
void TestKeyboard::ringComesBackAfterDialog()
{
    showPage("btnPageFileRename", true);
    auto *lpAddFile = widget("btnAddFile");
    focusByClick(lpAddFile);
    const QImage stPlain = lookOf(lpAddFile);
    focusByClick(widget("btnPageFileRename"));
    tabTo(lpAddFile);
    QTRY_VERIFY(plainlyChanged(lookOf(lpAddFile), stPlain) >= lpAddFile->width() + lpAddFile->height());

    // The notice's own keys, pressed from its event loop.
    bool blNoticeSeen = false;
    bool blEnterPressed = false;
    const QWidget *lpTabbedFrom = nullptr;
    const auto stKeys = onActiveModal([&](QWidget *lpModal) {
        auto *lpNotice = qobject_cast<CQDlgTipSimple *>(lpModal);
        if (!lpNotice)
            return false;
        blNoticeSeen = true;
        QWidget *lpFocus = lpNotice->focusWidget();
        if (lpFocus && lpFocus->objectName().startsWith(QLatin1String("btnOK")) && lpTabbedFrom) {
            blEnterPressed = XInput::keyClick(Qt::Key_Enter);
        } else if (lpFocus != lpTabbedFrom) {
            lpTabbedFrom = lpFocus;
            XInput::keyClick(Qt::Key_Tab);
        }
        return blEnterPressed;
    });
    m_fixture->pickerAnswers.enqueue({m_files.filePath(QString::fromUtf8("会议记录.docx"))});
    QVERIFY(XInput::keyClick(Qt::Key_Return));
    QTRY_VERIFY_WITH_TIMEOUT(blEnterPressed, 15000);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(blNoticeSeen);
    QTRY_VERIFY(window()->isActiveWindow());
    QTRY_VERIFY(lpAddFile->hasFocus());
    QTRY_VERIFY(plainlyChanged(lookOf(lpAddFile), stPlain) >= lpAddFile->width() + lpAddFile->height());
}

void TestKeyboard::ringLeavesBoxWhole_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QByteArray>("control");
    QTest::newRow("扩展名 in 替换") << QByteArray("btnRenameSettingReplace") << QByteArray("checkExtName");
    QTest::newRow("编号 in 自定义") << QByteArray("btnRenameSettingCustom") << QByteArray("checkSeqNum");
    QTest::newRow("前 in 自定义") << QByteArray("btnRenameSettingCustom") << QByteArray("radioSeqNumPosBegin");
}

// A check box or radio button reached by Tab has its ring round it: the ring
// shows plainly, and the box and its text look exactly as they do without it
// (no ring over the box's border or the text's last character), the text whole.
void TestKeyboard::ringLeavesBoxWhole()
{
    QFETCH(QByteArray, setting);
    QFETCH(QByteArray, control);
    showPage("btnPageFileRename", true);
    auto *lpSetting = qobject_cast<QPushButton *>(widget(setting));
    lpSetting->click();
    QWidget *lpBox = widget(control);
    QTRY_VERIFY(lpBox->isVisible());
    QVERIFY2(lpBox->width() >= lpBox->sizeHint().width(), "the text does not fit its box");
    constexpr int kBand = 8;
    const QRect stArea(lpBox->mapToGlobal(QPoint(-kBand, -kBand)), lpBox->size() + QSize(2 * kBand, 2 * kBand));
    focusByClick(lpBox);
    const QImage stPlain = shownScreen(stArea);
    QVERIFY(!stPlain.isNull());
    focusByClick(lpSetting);
    tabTo(lpBox);
    QWidget *lpRing = window()->findChild<QWidget *>(QStringLiteral("focusMark"));
    QTRY_VERIFY(lpRing && lpRing->isVisible());
    QImage stRinged;
    QTRY_VERIFY(plainlyChanged(stRinged = shownScreen(stArea), stPlain) >= lpBox->width() + lpBox->height());
    QVERIFY(stRinged.save(QDir(m_szShots).filePath(QStringLiteral("ring_%1.png").arg(QLatin1String(control)))));
    const double dRatio = double(stPlain.width()) / stArea.width();
    const QRect stInside(QPointF(kBand * dRatio, kBand * dRatio).toPoint(), (QSizeF(lpBox->size()) * dRatio).toSize());
    QCOMPARE(plainlyChanged(stRinged.copy(stInside), stPlain.copy(stInside)), 0);
    QVERIFY(stRinged.copy(stInside) == stPlain.copy(stInside));
}

QWidget *TestKeyboard::showSaveToChooser()
{
    showPage("btnPageFileRename", true);
    // 另存至
    qobject_cast<QComboBox *>(widget("comboSaveAsTypeSwitch"))->setCurrentIndex(2);
    QWidget *lpChooser = widget("divChangeSaveToDir");
    return lpChooser->isVisible() ? lpChooser : nullptr;
}

void TestKeyboard::tabToChooser(QWidget *lpChooser)
{
    QWidget *lpSaveAs = widget("comboSaveAsTypeSwitch");
    focusByClick(lpSaveAs);
    pressAndLeave(Qt::Key_Tab, lpSaveAs);
    QCOMPARE(QApplication::focusWidget(), lpChooser);
}

bool TestKeyboard::ringOn(const QWidget *lpControl) const
{
    const QWidget *lpRing = window()->findChild<QWidget *>(QStringLiteral("focusMark"));
    return lpRing && lpRing->isVisible() && lpRing->geometry() == lpControl->geometry();
}

void TestKeyboard::chooserOpensPickerByKey_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

// The output-folder chooser of 另存至 is the stop after the save type, with
// the ring; Space, Return and Enter on it ask for a folder, and the keyboard
// stays there.
void TestKeyboard::chooserOpensPickerByKey()
{
    QFETCH(int, key);
    QWidget *lpChooser = showSaveToChooser();
    QVERIFY(lpChooser);
    tabToChooser(lpChooser);
    QTRY_VERIFY(ringOn(lpChooser));

    const int nAsked = m_fixture->pickerRequests.size();
    m_fixture->pickerAnswers.enqueue({m_files.path()});
    QVERIFY(XInput::keyClick(key));
    QTRY_COMPARE(m_fixture->pickerRequests.size(), nAsked + 1);
    QVERIFY(m_fixture->pickerRequests.last().blFolders);
    const QLabel *lpFolder = m_fixture->widget<QLabel>(QStringLiteral("labelSaveToDir"));
    QTRY_VERIFY2(lpFolder->toolTip().startsWith(m_files.path()), qPrintable(lpFolder->toolTip()));
    QTRY_VERIFY(window()->isActiveWindow());
    QVERIFY(lpChooser->hasFocus());
    // A key that moves on still moves on.
    pressAndLeave(Qt::Key_Tab, lpChooser);
    QCOMPARE(QApplication::focusWidget(), widget("btnOpenSaveToDir"));
}

// Space on the chooser reached by Tab opens the folder picker itself (the
// desktop's dialog, not a canned answer); Escape closes it. The keyboard is
// back on the chooser, and so is its ring.
void TestKeyboard::ringComesBackAfterPicker()
{
    QWidget *lpChooser = showSaveToChooser();
    QVERIFY(lpChooser);
    tabToChooser(lpChooser);
    QTRY_VERIFY(ringOn(lpChooser));

    bool blPickerSeen = false;
    bool blEscaped = false;
    const auto stKeys = onActiveModal([&](QWidget *lpModal) {
        if (!qobject_cast<QFileDialog *>(lpModal))
            return false;
        blPickerSeen = true;
        blEscaped = XInput::keyClick(Qt::Key_Escape);
        return blEscaped;
    });
    const FilePickerAnswerer fnCanned = setFilePickerAnswerer(nullptr);
    const auto restore = qScopeGuard([&] { setFilePickerAnswerer(fnCanned); });
    QVERIFY(XInput::keyClick(Qt::Key_Space));
    QTRY_VERIFY_WITH_TIMEOUT(blEscaped, 15000);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(blPickerSeen);
    QTRY_VERIFY(window()->isActiveWindow());
    QVERIFY(lpChooser->hasFocus());
    QTRY_VERIFY(ringOn(lpChooser));
}

void TestKeyboard::chooserOpensOnRelease_data()
{
    QTest::addColumn<bool>("slideOff");
    QTest::newRow("released on it") << false;
    QTest::newRow("slid off before the release") << true;
}

// A click on the chooser's "…" works as a button's: the press only shows it
// pressed, the release over it asks for a folder, and a release after the
// pointer has slid off asks for nothing.
void TestKeyboard::chooserOpensOnRelease()
{
    QFETCH(bool, slideOff);
    QWidget *lpChooser = showSaveToChooser();
    QVERIFY(lpChooser);
    auto *lpPicture = m_fixture->widget<QLabel>(QStringLiteral("labelSaveToDir_2"));
    const int nAsked = m_fixture->pickerRequests.size();
    m_fixture->pickerAnswers.enqueue({m_files.path()});
    QVERIFY(XInput::press(lpPicture->mapToGlobal(lpPicture->rect().center())));
    QTRY_COMPARE(lpPicture->styleSheet(), COutputDirChooser::sheetOf(COutputDirChooser::EmLook::Pressed));
    QCOMPARE(m_fixture->pickerRequests.size(), nAsked);
    // Along the field, still on it; or off it, over the window's edge.
    const QPoint stTo = slideOff ? window()->mapToGlobal(QPoint(1, 1)) : lpChooser->mapToGlobal(QPoint(4, 4));
    QVERIFY(XInput::moveTo(stTo));
    QTRY_COMPARE(lpPicture->styleSheet(), COutputDirChooser::sheetOf(slideOff ? COutputDirChooser::EmLook::Normal
                                                                               : COutputDirChooser::EmLook::Pressed));
    QCOMPARE(m_fixture->pickerRequests.size(), nAsked);
    QVERIFY(XInput::release());
    QTRY_COMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
    if (slideOff) {
        QCOMPARE(m_fixture->pickerRequests.size(), nAsked);
        m_fixture->pickerAnswers.clear();
    } else {
        QTRY_COMPARE(m_fixture->pickerRequests.size(), nAsked + 1);
        QVERIFY(m_fixture->pickerRequests.last().blFolders);
    }
    QTRY_COMPARE(lpPicture->styleSheet(), COutputDirChooser::sheetOf(slideOff ? COutputDirChooser::EmLook::Normal
                                                                               : COutputDirChooser::EmLook::Hover));
    QVERIFY(XInput::moveTo(window()->mapToGlobal(QPoint(1, 1))));
}

// The chooser as it looks plain, under the pointer, pressed and with the
// keyboard's ring: each plainly unlike the plain one.
void TestKeyboard::chooserLooks()
{
    QWidget *lpChooser = showSaveToChooser();
    QVERIFY(lpChooser);
    auto *lpPicture = m_fixture->widget<QLabel>(QStringLiteral("labelSaveToDir_2"));
    QVERIFY(XInput::moveTo(window()->mapToGlobal(QPoint(1, 1))));
    QTRY_COMPARE(lpPicture->styleSheet(), COutputDirChooser::sheetOf(COutputDirChooser::EmLook::Normal));
    focusByClick(widget("comboSaveAsTypeSwitch"));
    const QRect stArea(lpChooser->mapToGlobal(QPoint(-8, -8)), lpChooser->size() + QSize(16, 16));
    auto shoot = [&](const char *szName) {
        const QImage stShot = shownScreen(stArea);
        if (!stShot.isNull())
            stShot.save(QDir(m_szShots).filePath(QStringLiteral("chooser_%1.png").arg(QLatin1String(szName))));
        return stShot;
    };
    const QImage stPlain = shoot("normal");
    QVERIFY(!stPlain.isNull());

    QVERIFY(XInput::moveTo(lpPicture->mapToGlobal(lpPicture->rect().center())));
    QTRY_COMPARE(lpPicture->styleSheet(), COutputDirChooser::sheetOf(COutputDirChooser::EmLook::Hover));
    QTRY_VERIFY(plainlyChanged(shoot("hover"), stPlain) > 0);
    // Held down, it shows pressed; slid off, it lets go, and the release there opens nothing.
    QVERIFY(XInput::press(lpPicture->mapToGlobal(lpPicture->rect().center())));
    QTRY_COMPARE(lpPicture->styleSheet(), COutputDirChooser::sheetOf(COutputDirChooser::EmLook::Pressed));
    QTRY_VERIFY(plainlyChanged(shoot("pressed"), stPlain) > 0);
    QVERIFY(XInput::moveTo(window()->mapToGlobal(QPoint(1, 1))));
    QTRY_COMPARE(lpPicture->styleSheet(), COutputDirChooser::sheetOf(COutputDirChooser::EmLook::Normal));
    QVERIFY(XInput::release());
    QTRY_COMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);

    tabToChooser(lpChooser);
    QTRY_VERIFY(plainlyChanged(shoot("focused"), stPlain) >= lpChooser->width() + lpChooser->height());
}

int main(int argc, char *argv[])
{
    // A desktop with a window manager, which gives the keyboard back to the
    // window when a dialog of the desktop's (the folder picker) closes.
    return runOnOwnXServer(argc, argv, {QStringLiteral("1920x1080x24"), 0, true}, [&] {
        TestKeyboard tc;
        QTEST_SET_MAIN_SOURCE_PATH
        return QTest::qExec(&tc, argc, argv);
    });
}

#include "tst_keyboard_gui.moc"
