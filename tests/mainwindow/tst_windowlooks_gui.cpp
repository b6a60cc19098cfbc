#include "CQComboBox.h"
#include "CQFileTableView.h"
#include "FileTableLayout.h"
#include "ICompositing.h"
#include "OperParamStore.h"
#include "OverFileList.h"
#include "support/FormTestSupport.h"
#include "support/Shots.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"
#include "support/XInput.h"
#include "CQToast.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>

// How the real window looks and answers on a Linux desktop: combo popups, the
// rule-file samples, the tables' scroll bars, maximising and restoring, focus
// marks, Tab in the rule fields, the wheel over the settings panel and clicks
// while a toast shows. Pictures go to build/screenshots/looks/ (or VELMO_SHOTS_DIR).
class TestWindowLooks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void comboPopupIsItsList_data();
    void comboPopupIsItsList();
    void ruleFileSamplesShow();
    void tablesFitWithoutScrollBar_data();
    void tablesFitWithoutScrollBar();
    void maximisedListTakesTheSpace();
    void restoreReturnsWhereItWas();
    void focusIsVisible();
    void tabLeavesRuleFields_data();
    void tabLeavesRuleFields();
    void wheelScrollsSettingsPanel_data();
    void wheelScrollsSettingsPanel();
    void clickGoesThroughToast();
    void borderBandWithoutCompositor();
    void toastCornersWithoutCompositor();
    void placeholdersAreGrey_data();
    void placeholdersAreGrey();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    template <typename T>
    T *widget(const char *szName) const
    {
        T *lpWidget = m_fixture->widget<T>(QLatin1String(szName));
        if (!lpWidget)
            qWarning("no widget %s", szName);
        return lpWidget;
    }
    void showBusinessType(const char *szPageButton);
    void shoot(const QString &szFile) const;

    std::unique_ptr<CWindowFixture> m_fixture;
    QTemporaryDir m_files;
    QString m_szDir;
    const QRect m_stPlace{200, 120, 1304, 820};
};

void TestWindowLooks::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    m_szDir = shotsDir(QStringLiteral("looks"));
    operParamStore().businessType = BusinessRenameFile;
    m_fixture = std::make_unique<CWindowFixture>();
    QVERIFY(m_fixture->showAt(m_stPlace));
    // A few rows in each table, so the lists show rather than their empty pages.
    QVERIFY(m_files.isValid());
    for (EmBusinessType emType : {BusinessRenameFile, BusinessFileTime, BusinessExtractFile}) {
        WorkerTestSupport::resetTable(*operParamStore().table(emType));
        for (const char *szName : {"会议记录.docx", "IMG_0001.jpg", "年度总结报告.pdf"}) {
            const QString szPath = m_files.filePath(QString::fromUtf8(szName));
            QFile stFile(szPath);
            QVERIFY(stFile.open(QIODevice::WriteOnly));
            stFile.close();
            WorkerTestSupport::listEntry(*operParamStore().table(emType), szPath, QString::fromUtf8(szName));
        }
    }
}

void TestWindowLooks::cleanupTestCase()
{
    m_fixture.reset();
}

void TestWindowLooks::init()
{
    QVERIFY2(FormTest::problems().isEmpty(), qPrintable(FormTest::problems().join('\n')));
    showBusinessType("btnPageFileRename");
}

void TestWindowLooks::showBusinessType(const char *szPageButton)
{
    auto *lpButton = widget<QPushButton>(szPageButton);
    QVERIFY(lpButton);
    if (!lpButton->isChecked())
        lpButton->click();
    QTRY_VERIFY(lpButton->isChecked());
    window()->refreshOperationBar();
}

// The window as the screen shows it, popups and toasts included.
void TestWindowLooks::shoot(const QString &szFile) const
{
    const QImage stShot = shownScreen(window()->frameGeometry());
    QVERIFY(!stShot.isNull());
    QVERIFY(stShot.save(QDir(m_szDir).filePath(szFile)));
}

void TestWindowLooks::comboPopupIsItsList_data()
{
    QTest::addColumn<QByteArray>("pageButton");
    QTest::addColumn<QByteArray>("combo");
    QTest::newRow("161 wide: word case") << QByteArray("btnPageFileRename") << QByteArray("comboBaseNameWordCaseSwitch");
    QTest::newRow("218 wide: file type") << QByteArray("btnPageCreateFile") << QByteArray("comboCreateFileType");
    QTest::newRow("218 wide: export format")
        << QByteArray("btnPageExtractFileName") << QByteArray("comboExtractOutputFileFormat");
}

// Only the styled list shows: no frame of the popup window beside it.
void TestWindowLooks::comboPopupIsItsList()
{
    QFETCH(QByteArray, pageButton);
    QFETCH(QByteArray, combo);
    showBusinessType(pageButton.constData());
    auto *lpCombo = widget<CQComboBox>(combo.constData());
    QVERIFY(lpCombo);
    auto *lpScroll = widget<QScrollArea>("scrollAreaSetting");
    lpScroll->ensureWidgetVisible(lpCombo);
    QTRY_VERIFY(lpCombo->isVisible());
    lpCombo->showPopup();
    QWidget *lpPopup = lpCombo->view()->window();
    QTRY_VERIFY(lpPopup->isVisible());
    shoot(QStringLiteral("combo_popup_%1.png").arg(QString::fromLatin1(combo)));
    const QRect stList(lpCombo->view()->mapToGlobal(QPoint(0, 0)), lpCombo->view()->size());
    const QRect stPopup = lpPopup->geometry();
    // The screen shows the list's dark rows, not the light panel under the popup:
    // each row but the current one has the list's background at its right end.
    const QImage stShown = shownScreen(stPopup);
    QVERIFY(!stShown.isNull());
    for (int nRow = 0; nRow < lpCombo->count(); ++nRow) {
        if (nRow == lpCombo->currentIndex())
            continue;
        const QRect stRow = lpCombo->view()->visualRect(lpCombo->model()->index(nRow, 0));
        const QPoint stAt = lpCombo->view()->viewport()->mapTo(lpPopup, QPoint(stRow.right() - 2, stRow.center().y()));
        if (!stShown.rect().contains(stAt))
            continue;
        QVERIFY2(stShown.pixelColor(stAt).lightness() < 128,
                 qPrintable(QStringLiteral("row %1 at %2,%3 shows %4")
                                .arg(nRow)
                                .arg(stAt.x())
                                .arg(stAt.y())
                                .arg(stShown.pixelColor(stAt).name())));
    }
    lpCombo->hidePopup();
    QTRY_VERIFY(!lpPopup->isVisible());
    QCOMPARE(stPopup.width(), stList.width());
    QCOMPARE(stPopup.x(), stList.x());
}

// Both samples of a rule table have their picture, the by-match one included.
void TestWindowLooks::ruleFileSamplesShow()
{
    widget<QPushButton>("btnRenameSettingImport")->click();
    auto *lpTip = widget<QPushButton>("btnImportRuleFileTip");
    if (!lpTip->isChecked())
        lpTip->click();
    auto *lpRuleType = widget<CQComboBox>("comboRuleTypeSwicth");
    QWidget *lpImage = widget<QWidget>("divRuleFileSampleTipImage");
    QTRY_VERIFY(lpImage->isVisible());
    for (int nType : {0, 1}) {
        lpRuleType->setCurrentIndex(nType);
        QTRY_VERIFY(lpImage->styleSheet().contains(QStringLiteral("sample-%1").arg(nType)));
        widget<QScrollArea>("scrollAreaSetting")->ensureWidgetVisible(lpImage);
        shoot(QStringLiteral("rule_file_sample_%1.png").arg(nType));
        // The picture the sheet names is in the resources, at the size the form gives it.
        const QString szStyle = lpImage->styleSheet();
        const int nStart = szStyle.indexOf(QLatin1String("url(")) + 4;
        const QString szPath = szStyle.mid(nStart, szStyle.indexOf(QLatin1Char(')'), nStart) - nStart);
        const QImage stPicture(szPath);
        QVERIFY2(!stPicture.isNull(), qPrintable(szPath));
        QCOMPARE(stPicture.size(), QSize(328, 358));
    }
    lpRuleType->setCurrentIndex(0);
    lpTip->click();
    widget<QPushButton>("btnRenameSettingCustom")->click();
}

void TestWindowLooks::tablesFitWithoutScrollBar_data()
{
    QTest::addColumn<QByteArray>("pageButton");
    QTest::addColumn<QByteArray>("view");
    QTest::newRow("rename") << QByteArray("btnPageFileRename") << QByteArray("renameFileView");
    QTest::newRow("times") << QByteArray("btnPageChangeFileAttr") << QByteArray("changeFileAttrView");
    QTest::newRow("extraction") << QByteArray("btnPageExtractFileName") << QByteArray("extractFileNameView");
}

// At the default size every column fits: no horizontal scroll bar, and the
// columns fill the view.
void TestWindowLooks::tablesFitWithoutScrollBar()
{
    QFETCH(QByteArray, pageButton);
    QFETCH(QByteArray, view);
    showBusinessType(pageButton.constData());
    auto *lpView = widget<CQFileTableView>(view.constData());
    QVERIFY(lpView);
    QTRY_VERIFY(lpView->isVisible());
    QHeaderView *lpHeader = lpView->horizontalHeader();
    // The columns are laid out as the list is first painted.
    lpView->viewport()->repaint();
    shoot(QStringLiteral("table_%1.png").arg(QString::fromLatin1(view)));
    QTRY_COMPARE(lpHeader->length(), lpView->viewport()->width());
    QCOMPARE(lpView->horizontalScrollBar()->maximum(), 0);
}

// Maximised, the file list takes the extra height and width, and its columns widen.
void TestWindowLooks::maximisedListTakesTheSpace()
{
    auto *lpView = widget<CQFileTableView>("renameFileView");
    const QSize stBefore = lpView->size();
    const QSize stWindowBefore = window()->size();
    const int nHeaderBefore = lpView->horizontalHeader()->length();
    widget<QPushButton>("btnMax")->click();
    QTRY_VERIFY(window()->isMaximized());
    QTRY_COMPARE(window()->geometry(), window()->screen()->availableGeometry());
    QTRY_VERIFY(lpView->height() > stBefore.height());
    shoot(QStringLiteral("window_maximised.png"));
    const QSize stGrowth = window()->size() - stWindowBefore;
    // The window's frame border (kept as a margin while not maximised) comes on top.
    QTRY_VERIFY2(lpView->height() - stBefore.height() >= stGrowth.height(),
                 qPrintable(QStringLiteral("list %1 -> %2, window grew %3")
                                .arg(stBefore.height())
                                .arg(lpView->height())
                                .arg(stGrowth.height())));
    QTRY_VERIFY(lpView->width() - stBefore.width() >= stGrowth.width());
    QTRY_COMPARE(lpView->horizontalHeader()->length(), lpView->viewport()->width());
    QVERIFY(lpView->horizontalHeader()->length() > nHeaderBefore);
    widget<QPushButton>("btnMax")->click();
    QTRY_VERIFY(!window()->isMaximized());
    QTRY_COMPARE(window()->geometry(), m_stPlace);
    QTRY_COMPARE(lpView->size(), stBefore);
}

// Restoring puts the window back where it stood, not at the screen's corner.
void TestWindowLooks::restoreReturnsWhereItWas()
{
    const QRect stPlace(260, 150, 1280, 800);
    window()->setGeometry(stPlace);
    QTRY_COMPARE(window()->geometry(), stPlace);
    widget<QPushButton>("btnMax")->click();
    QTRY_COMPARE(window()->geometry(), window()->screen()->availableGeometry());
    widget<QPushButton>("btnMax")->click();
    QTRY_COMPARE(window()->geometry(), stPlace);
    window()->setGeometry(m_stPlace);
    QTRY_COMPARE(window()->geometry(), m_stPlace);
}

// A control that took focus from the keyboard is marked; the mark goes with
// the focus, and a click gives none.
void TestWindowLooks::focusIsVisible()
{
    window()->activateWindow();
    QTRY_VERIFY(window()->isActiveWindow());
    auto *lpElsewhere = widget<QWidget>("btnPageFileRename");
    for (const char *szName : {"btnRenameSettingInsert", "comboBaseNameWordCaseSwitch", "checkSeqNum"}) {
        auto *lpControl = widget<QWidget>(szName);
        QVERIFY(lpControl);
        widget<QScrollArea>("scrollAreaSetting")->ensureWidgetVisible(lpControl);
        // The control and the band around it, as the window shows them (a
        // check box's ring lies round it, in an ancestor with room).
        auto look = [this, lpControl] {
            const QRect stControl(lpControl->mapTo(window(), QPoint(0, 0)), lpControl->size());
            return window()->grab(stControl.adjusted(-6, -6, 6, 6)).toImage();
        };
        lpElsewhere->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(!lpControl->hasFocus());
        const QImage stPlain = look();
        lpControl->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(lpControl->hasFocus());
        QCOMPARE(look(), stPlain);
        lpElsewhere->setFocus(Qt::OtherFocusReason);
        lpControl->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(lpControl->hasFocus());
        QTRY_VERIFY2(look() != stPlain, szName);
        // Around the control, not over it.
        const QRect stInside = QRect(QPoint(0, 0), stPlain.size()).adjusted(9, 9, -9, -9);
        QCOMPARE(look().copy(stInside), stPlain.copy(stInside));
        if (qstrcmp(szName, "comboBaseNameWordCaseSwitch") == 0)
            shoot(QStringLiteral("focus_mark.png"));
        lpElsewhere->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(look(), stPlain);
    }
}

void TestWindowLooks::tabLeavesRuleFields_data()
{
    QTest::addColumn<QByteArray>("settingButton");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("new name") << QByteArray("btnRenameSettingCustom") << QByteArray("editBaseNameNew");
    QTest::newRow("text to delete") << QByteArray("btnRenameSettingDelete") << QByteArray("editBaseNameDeleteSearch");
    QTest::newRow("text to insert") << QByteArray("btnRenameSettingInsert") << QByteArray("editBaseNameInsertInsert");
}

// Tab and Shift+Tab move on from a rule field; no tab enters its text.
void TestWindowLooks::tabLeavesRuleFields()
{
    QFETCH(QByteArray, settingButton);
    QFETCH(QByteArray, field);
    widget<QPushButton>(settingButton.constData())->click();
    auto *lpField = widget<QTextEdit>(field.constData());
    QTRY_VERIFY(lpField->isVisible());
    window()->activateWindow();
    QTRY_VERIFY(window()->isActiveWindow());
    lpField->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(lpField->hasFocus());
    const QString szText = lpField->toPlainText();
    QTest::keyClick(lpField, Qt::Key_Tab);
    QTRY_VERIFY(!lpField->hasFocus());
    QCOMPARE(lpField->toPlainText(), szText);
    lpField->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(lpField->hasFocus());
    QTest::keyClick(lpField, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(!lpField->hasFocus());
    QCOMPARE(lpField->toPlainText(), szText);
    widget<QPushButton>("btnRenameSettingCustom")->click();
}

void TestWindowLooks::wheelScrollsSettingsPanel_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::newRow("combo box") << QByteArray("comboBaseNamePinyinSwitch");
    QTest::newRow("spin box") << QByteArray("spinSeqNumStart");
}

// The wheel over a combo box or spin box without focus scrolls the panel and
// leaves the value alone; with focus the control takes it.
void TestWindowLooks::wheelScrollsSettingsPanel()
{
    QFETCH(QByteArray, control);
    auto *lpControl = widget<QWidget>(control.constData());
    auto *lpScroll = widget<QScrollArea>("scrollAreaSetting");
    QScrollBar *lpBar = lpScroll->verticalScrollBar();
    QTRY_VERIFY(lpBar->maximum() > 0);
    lpScroll->ensureWidgetVisible(lpControl, 0, lpScroll->viewport()->height() / 3);
    QTRY_VERIFY(lpControl->isVisible());
    auto value = [lpControl] {
        if (auto *lpCombo = qobject_cast<QComboBox *>(lpControl))
            return lpCombo->currentIndex();
        return qobject_cast<QSpinBox *>(lpControl)->value();
    };
    // Down-wheel from the middle of the panel, over the control.
    const int nStart = value();
    lpBar->setValue(lpBar->maximum() / 2);
    lpScroll->ensureWidgetVisible(lpControl, 0, lpScroll->viewport()->height() / 3);
    const int nBar = lpBar->value();
    const QPoint stLocal = lpControl->rect().center();
    const QPoint stGlobal = lpControl->mapToGlobal(stLocal);
    QWheelEvent stWheel(stLocal, stGlobal, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                        false);
    // As from the mouse: only such wheel events go on to the parents.
    QSpontaneKeyEvent::setSpontaneous(&stWheel);
    qApp->notify(lpControl, &stWheel);
    QCOMPARE(value(), nStart);
    QVERIFY(!lpControl->hasFocus());
    QTRY_VERIFY(lpBar->value() != nBar);
    // With focus, the wheel is the control's.
    window()->activateWindow();
    QTRY_VERIFY(window()->isActiveWindow());
    lpControl->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(lpControl->hasFocus());
    QWheelEvent stFocused(stLocal, stGlobal, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
    QSpontaneKeyEvent::setSpontaneous(&stFocused);
    qApp->notify(lpControl, &stFocused);
    QTRY_VERIFY(value() != nStart);
    if (auto *lpCombo = qobject_cast<QComboBox *>(lpControl))
        lpCombo->setCurrentIndex(nStart);
    else
        qobject_cast<QSpinBox *>(lpControl)->setValue(nStart);
    widget<QWidget>("btnPageFileRename")->setFocus();
}

// A click on the window while a toast shows reaches what lies under the
// pointer: the click goes through the X server, which hands it to the window
// under the toast only when the toast takes no input.
void TestWindowLooks::clickGoesThroughToast()
{
    QVERIFY(XInput::available());
    window()->activateWindow();
    QTRY_VERIFY(window()->isActiveWindow());
    auto *lpView = widget<CQFileTableView>("renameFileView");
    QTRY_VERIFY(lpView->isVisible());
    OverFileList::showToast(window(), widget<QWidget>("divFileList"), {QStringLiteral("toast")}, false);
    CQToast *lpToast = nullptr;
    QTRY_VERIFY((lpToast = window()->findChild<CQToast *>()) && lpToast->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(lpToast));
    shoot(QStringLiteral("toast.png"));
    // The list lies under the toast's middle.
    const QPoint stAt = lpToast->geometry().center();
    QWidget *lpUnder = window()->childAt(window()->mapFromGlobal(stAt));
    QCOMPARE(lpUnder, lpView->viewport());
    QList<QObject *> stPressed;
    struct CPressRecorder : QObject {
        QList<QObject *> *lpPressed;
        bool eventFilter(QObject *lpWatched, QEvent *lpEvent) override
        {
            if (lpEvent->type() == QEvent::MouseButtonPress && lpEvent->spontaneous() && lpWatched->isWidgetType())
                lpPressed->append(lpWatched);
            return false;
        }
    } stFilter;
    stFilter.lpPressed = &stPressed;
    qApp->installEventFilter(&stFilter);
    QVERIFY(XInput::click(stAt));
    QTRY_VERIFY(!stPressed.isEmpty());
    qApp->removeEventFilter(&stFilter);
    QVERIFY2(!stPressed.contains(lpToast), "the toast took the click");
    QVERIFY2(stPressed.first() == lpUnder, qPrintable(stPressed.first()->metaObject()->className()));
}

// Without a compositing manager (as on this X server) the window's border band
// is painted plainly: the screen shows no black frame around the window.
void TestWindowLooks::borderBandWithoutCompositor()
{
    if (ICompositing::current()->isRunning())
        QSKIP("a compositing manager blends the band's shadow");
    QTRY_COMPARE(window()->geometry(), m_stPlace);
    shoot(QStringLiteral("window_border.png"));
    const QPoint stBand = window()->mapToGlobal(QPoint(4, window()->height() / 2));
    QTRY_VERIFY(window()->screen()->grabWindow(0, stBand.x(), stBand.y(), 1, 1).toImage().pixelColor(0, 0).lightness()
                > 200);
}

// Without a compositing manager a toast is opaque: its corners show its own
// border, never black.
void TestWindowLooks::toastCornersWithoutCompositor()
{
    if (ICompositing::current()->isRunning())
        QSKIP("a compositing manager blends the toast's rounded corners");
    qDeleteAll(window()->findChildren<CQToast *>());
    OverFileList::showToast(window(), widget<QWidget>("divFileList"), {QStringLiteral("toast")}, true);
    CQToast *lpToast = nullptr;
    QTRY_VERIFY((lpToast = window()->findChild<CQToast *>()) && lpToast->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(lpToast));
    const QRect stBox = lpToast->geometry();
    const QImage stShot = shownScreen(stBox);
    QVERIFY(!stShot.isNull());
    QVERIFY(stShot.save(QDir(m_szDir).filePath(QStringLiteral("toast_corners.png"))));
    for (const QPoint &stCorner : {QPoint(0, 0), QPoint(stBox.width() - 1, 0), QPoint(0, stBox.height() - 1),
                                   QPoint(stBox.width() - 1, stBox.height() - 1)})
        QVERIFY2(stShot.pixelColor(stCorner).lightness() > 80,
                 qPrintable(QStringLiteral("corner %1,%2 is %3")
                                .arg(stCorner.x())
                                .arg(stCorner.y())
                                .arg(stShot.pixelColor(stCorner).name())));
}

void TestWindowLooks::placeholdersAreGrey_data()
{
    QTest::addColumn<QByteArray>("pageButton");
    QTest::addColumn<QByteArray>("edit");
    QTest::newRow("new name") << QByteArray("btnPageFileRename") << QByteArray("editBaseNameNew");
    QTest::newRow("search") << QByteArray("btnPageFileRename") << QByteArray("editBaseNameSearch");
    QTest::newRow("replace with") << QByteArray("btnPageFileRename") << QByteArray("editBaseNameReplace");
    QTest::newRow("separator") << QByteArray("btnPageFileRename") << QByteArray("editBaseNameSeparator");
    QTest::newRow("text to delete") << QByteArray("btnPageFileRename") << QByteArray("editBaseNameDeleteSearch");
    QTest::newRow("created name") << QByteArray("btnPageCreateFile") << QByteArray("editCreateFileOutputFileName");
}

namespace {
// The darkest pixel an edit shows inside its frame.
int darkestInside(QWidget *lpEdit)
{
    const QImage stImage = lpEdit->grab().toImage();
    int nDarkest = 255;
    for (int y = 3; y < stImage.height() - 3; ++y)
        for (int x = 3; x < stImage.width() - 3; ++x)
            nDarkest = qMin(nDarkest, stImage.pixelColor(x, y).lightness());
    return nDarkest;
}

void setEditText(QWidget *lpEdit, const QString &szText)
{
    if (auto *lpLine = qobject_cast<QLineEdit *>(lpEdit))
        lpLine->setText(szText);
    else
        qobject_cast<QTextEdit *>(lpEdit)->setPlainText(szText);
}
} // namespace

// An empty edit's hint is drawn grey, typed text dark, whatever colour the
// theme's style sheet gives the text.
void TestWindowLooks::placeholdersAreGrey()
{
    QFETCH(QByteArray, pageButton);
    QFETCH(QByteArray, edit);
    showBusinessType(pageButton.constData());
    auto *lpEdit = widget<QWidget>(edit.constData());
    QVERIFY(lpEdit);
    QVERIFY(!lpEdit->property("placeholderText").toString().isEmpty());
    setEditText(lpEdit, QString());
    const int nHint = darkestInside(lpEdit);
    setEditText(lpEdit, lpEdit->property("placeholderText").toString());
    const int nTyped = darkestInside(lpEdit);
    setEditText(lpEdit, QString());
    QVERIFY2(nTyped < 60, qPrintable(QString::number(nTyped)));
    QVERIFY2(nHint > 90 && nHint < 200, qPrintable(QString::number(nHint)));
}

VELMO_FORM_TEST_MAIN(TestWindowLooks)
#include "tst_windowlooks_gui.moc"
