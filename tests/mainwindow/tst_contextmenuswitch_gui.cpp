#include "AppPaths.h"
#include "CBLLAppMenu.h"
#include "CQDlgCommonSetting.h"
#include "FileManagerEntries.h"
#include "OperParamStore.h"
#include "support/DialogActions.h"
#include "support/FormTestSupport.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/XInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyleOptionButton>
#include <QtTest>

#include <memory>

// The common settings' 隐藏右键菜单项 switched the user's way, in the real
// window beside the right-menu starter (as the program stands beside it): the
// file managers' context-menu entries in the user's data folder go when it is
// checked and come back when it is cleared.
class TestContextMenuSwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void entriesFollowTheSwitch();

private:
    // Opens the common settings from the window's menu, sets the switch by a
    // click where it is not yet so, and confirms with OK.
    void setHidden(bool blHidden);
    std::unique_ptr<CWindowFixture> m_fixture;
};

namespace {

// The program's own files in the file managers' folders of the data folder:
// those carrying its mark on their first line.
QStringList ownEntries()
{
    QStringList stFound;
    QDirIterator it(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile stFile(it.next());
        if (stFile.open(QIODevice::ReadOnly) && stFile.readLine().contains(kEntryMark))
            stFound << it.filePath();
    }
    return stFound;
}

// A check box takes a click on its box.
QPoint boxPoint(QCheckBox *lpBox)
{
    QStyleOptionButton stOption;
    stOption.initFrom(lpBox);
    return lpBox->mapToGlobal(lpBox->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &stOption, lpBox).center());
}

} // namespace

void TestContextMenuSwitch::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    QVERIFY2(QFileInfo(appDirPath() + "/TarvRightMenu").isExecutable(), "the build puts the starter beside the test");
    m_fixture = std::make_unique<CWindowFixture>();
    QVERIFY(m_fixture->showAt());
}

void TestContextMenuSwitch::cleanupTestCase()
{
    m_fixture.reset();
}

void TestContextMenuSwitch::setHidden(bool blHidden)
{
    CFramelessWindow *lpWindow = m_fixture->window();
    lpWindow->activateWindow();
    QTRY_VERIFY(lpWindow->isActiveWindow());
    bool blChosen = false;
    actWhenShown(
        lpWindow, [] { return QApplication::activePopupWidget(); },
        [&blChosen](QWidget *lpShown) {
            auto *lpMenu = qobject_cast<QMenu *>(lpShown);
            for (QAction *lpAction : lpMenu ? lpMenu->actions() : QList<QAction *>()) {
                if (lpAction->text() == CBLLAppMenu::tr("CommonSetting"))
                    blChosen = XInput::click(lpMenu->mapToGlobal(lpMenu->actionGeometry(lpAction).center()));
            }
        });
    QVERIFY(XInput::clickWidget(m_fixture->requiredWidget<QPushButton>("btnAppMenu")));
    QTRY_VERIFY(blChosen);
    CQDlgCommonSetting *lpDialog = nullptr;
    const auto fnShown = [&]() {
        for (CQDlgCommonSetting *lpOne : lpWindow->findChildren<CQDlgCommonSetting *>()) {
            if (lpOne->isVisible())
                lpDialog = lpOne;
        }
        return lpDialog != nullptr;
    };
    QTRY_VERIFY(fnShown());
    auto *lpBox = lpDialog->findChild<QCheckBox *>("checkHideContextMenuItem");
    QVERIFY(lpBox);
    if (lpBox->isChecked() != blHidden)
        QVERIFY(XInput::click(boxPoint(lpBox)));
    QTRY_COMPARE(lpBox->isChecked(), blHidden);
    // The dialog deletes itself once closed.
    const QPointer<CQDlgCommonSetting> lpWatched(lpDialog);
    QVERIFY(XInput::clickWidget(lpDialog->findChild<QPushButton *>("btnOk")));
    QTRY_VERIFY(!lpWatched);
}

void TestContextMenuSwitch::entriesFollowTheSwitch()
{
    // Shown from the start, as the switch is by default.
    QVERIFY(operParamStore().contextMenuItem);
    QTRY_VERIFY(!ownEntries().isEmpty());
    setHidden(true);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(ownEntries(), QStringList());
    setHidden(false);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(!ownEntries().isEmpty());
    QVERIFY(FormTest::problems().isEmpty());
}

VELMO_FORM_TEST_MAIN(TestContextMenuSwitch)
#include "tst_contextmenuswitch_gui.moc"
