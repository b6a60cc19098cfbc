#include "CWorkerProgress.h"
#include "FilePickers.h"
#include "OperParamStore.h"
#include "support/DesktopWindow.h"
#include "support/FieldTyping.h"
#include "support/OwnXServer.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/XInput.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

// The keyboard after a run, on a desktop with a window manager (openbox, or
// xfwm4 with VELMO_TEST_WM=xfwm4, on an X server of the test's own, at the
// window's own size), which alone gives it back to the window: a short run shows its
// progress and hides it again before the window manager is done with it. The
// next click on a field must still give it the caret and the typed keys, and
// Tab must still move on, with its ring.
class TestKeysAfterRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void keysArriveAfterRun_data();
    void keysArriveAfterRun();
    void keysArriveAfterFolderPicker_data();
    void keysArriveAfterFolderPicker();
    void keysArriveAfterUndoQuestion_data();
    void keysArriveAfterUndoQuestion();

private:
    void renameByReplace(const QTemporaryDir &stDir, QStringList &stPaths);
    CFramelessWindow *window() const { return m_fixture->window(); }
    QWidget *widget(const char *szName) const { return m_fixture->requiredWidget<QWidget>(szName); }

    std::unique_ptr<CWindowFixture> m_fixture;
};

namespace {

// How many files a short run renames: well under a second's work.
constexpr int kFiles = 12;

QString fileName(const QString &szStem, int nIndex)
{
    return szStem + QStringLiteral("_%1.txt").arg(nIndex, 2, 10, QLatin1Char('0'));
}

} // namespace

void TestKeysAfterRun::initTestCase()
{
    const QString szNotStarted = DesktopWindow::start(m_fixture);
    QVERIFY2(szNotStarted.isEmpty(), qPrintable(szNotStarted));
}

void TestKeysAfterRun::cleanupTestCase()
{
    DesktopWindow::end(m_fixture);
}

// Twelve files listed with 添加文件, renamed by 查找 photo and 替换为 pic
// with a click on 开始重命名; stPaths gets their first paths.
void TestKeysAfterRun::renameByReplace(const QTemporaryDir &stDir, QStringList &stPaths)
{
    for (int i = 1; i <= kFiles; ++i) {
        stPaths << stDir.filePath(fileName(QStringLiteral("photo"), i));
        QVERIFY(TestFiles::write(stPaths.last(), stPaths.last().toUtf8()));
    }
    if (operParamStore().businessType != BusinessRenameFile) {
        QVERIFY(XInput::clickWidget(widget("btnPageFileRename")));
        QTRY_COMPARE(operParamStore().businessType, BusinessRenameFile);
    }
    window()->clearAllFiles();
    m_fixture->pickerAnswers.enqueue(stPaths);
    QVERIFY(XInput::clickWidget(widget("btnAddFile")));
    QTRY_COMPARE_WITH_TIMEOUT(window()->currentFileModel()->rowCount(), kFiles, 30000);
    QTRY_VERIFY(!window()->parseProgress()->isRunning());

    QVERIFY(XInput::clickWidget(widget("btnRenameSettingReplace")));
    auto *lpSearch = m_fixture->requiredWidget<QLineEdit>("editBaseNameSearch");
    auto *lpReplace = m_fixture->requiredWidget<QLineEdit>("editBaseNameReplace");
    lpSearch->clear();
    lpReplace->clear();
    QVERIFY(XInput::typeInto(lpSearch, QStringLiteral("photo")));
    QVERIFY(XInput::typeInto(lpReplace, QStringLiteral("pic")));
    QVERIFY(XInput::clickWidget(widget("btnStartOperation")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stDir.filePath(fileName(QStringLiteral("pic"), kFiles))), 30000);
    QTRY_VERIFY(!window()->operationProgress()->isRunning());
    QCOMPARE(QDir(stDir.path()).entryList(QDir::Files).filter(QStringLiteral("pic_")).size(), kFiles);
}

void TestKeysAfterRun::keysArriveAfterRun_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<bool>("undo"); // the run undone (撤销, confirmed) before the click
    QTest::newRow("查找") << QByteArray("editBaseNameSearch") << false;
    QTest::newRow("替换为") << QByteArray("editBaseNameReplace") << false;
    QTest::newRow("替换为, after undo") << QByteArray("editBaseNameReplace") << true;
}

// Twelve files renamed by 查找 and 替换为, started with a click on 开始重命名
// (and undone); then a click on a field and keys typed, all through the X server.
void TestKeysAfterRun::keysArriveAfterRun()
{
    QFETCH(QByteArray, field);
    QFETCH(bool, undo);
    QTemporaryDir stDir;
    QVERIFY(stDir.isValid());
    QStringList stPaths;
    renameByReplace(stDir, stPaths);
    QVERIFY(!QTest::currentTestFailed());
    if (undo) {
        // The question's OK clicked from its own event loop.
        bool blConfirmed = false;
        QTimer stConfirm;
        stConfirm.setInterval(20);
        connect(&stConfirm, &QTimer::timeout, this, [&] {
            QWidget *lpQuestion = QApplication::activeModalWidget();
            QWidget *lpOk = lpQuestion ? lpQuestion->findChild<QWidget *>(QStringLiteral("btnOK")) : nullptr;
            if (!blConfirmed && lpOk && lpOk->isVisible() && QApplication::activeWindow() == lpQuestion)
                blConfirmed = XInput::click(lpOk->mapToGlobal(lpOk->rect().center()));
        });
        stConfirm.start();
        QVERIFY(XInput::clickWidget(widget("btnUndo")));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stPaths.last()), 30000);
        QTRY_VERIFY(!window()->operationProgress()->isRunning());
        QVERIFY(blConfirmed);
    }

    // The click that follows gives the field the keys.
    auto *lpField = m_fixture->requiredWidget<QLineEdit>(field.constData());
    QVERIFY(XInput::typeInto(lpField, QStringLiteral("x1")));

    // Tab moves on, and its ring shows where.
    QVERIFY(XInput::keyClick(Qt::Key_Tab));
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != lpField);
    QWidget *lpRing = window()->findChild<QWidget *>(QStringLiteral("focusMark"));
    QTRY_VERIFY(lpRing && lpRing->isVisible());
    QCOMPARE(lpRing->geometry(), QApplication::focusWidget()->geometry());
}

void TestKeysAfterRun::keysArriveAfterFolderPicker_data()
{
    QTest::addColumn<QByteArray>("key"); // what closes the picker
    QTest::newRow("folder chosen") << QByteArray("Return");
    QTest::newRow("picker cancelled") << QByteArray("Escape");
}

// The desktop's own folder picker, opened by a click on the export folder
// and closed by a key: the keys pressed next reach the window again, without
// a click.
void TestKeysAfterRun::keysArriveAfterFolderPicker()
{
    QFETCH(QByteArray, key);
    const FilePickerAnswerer fnAnswers = setFilePickerAnswerer(nullptr);
    const auto restore = qScopeGuard([&fnAnswers] { setFilePickerAnswerer(fnAnswers); });
    QVERIFY(XInput::clickWidget(widget("btnPageExtractFileName")));
    QTRY_COMPARE(operParamStore().businessType, BusinessExtractFile);
    // The picker opens on the click's release and runs its own loop: it is
    // closed from there, by its key, once it holds the keyboard.
    QString szShown;
    bool blClosed = false;
    QTimer stPicker;
    stPicker.setInterval(20);
    connect(&stPicker, &QTimer::timeout, this, [&] {
        auto *lpPicker = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (blClosed || !lpPicker || !lpPicker->isActiveWindow() || !XInput::holdsInputFocus(lpPicker))
            return;
        blClosed = true;
        szShown = lpPicker->directory().absolutePath();
        XInput::keyClick(key == "Return" ? Qt::Key_Return : Qt::Key_Escape);
    });
    stPicker.start();
    QWidget *lpFolder = widget("divChangeExtractOutputDir");
    // Clicked once the page is laid out and the field is where it shows.
    const auto fieldAt = [lpFolder] {
        const QPoint stAt = lpFolder->mapToGlobal(lpFolder->rect().center());
        QWidget *lpUnder = QApplication::widgetAt(stAt);
        return lpUnder && (lpUnder == lpFolder || lpFolder->isAncestorOf(lpUnder));
    };
    QTRY_VERIFY(lpFolder->isVisible() && fieldAt());
    // The click is through once the field has had its release, the picker's
    // own loop (and its close) included.
    QVERIFY(XInput::clickWidget(lpFolder));
    QTRY_VERIFY_WITH_TIMEOUT(blClosed, 20000);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    if (key == "Return")
        QTRY_COMPARE(extractFileNameParam().exportDir, szShown);

    // The window has the keyboard again, at the field that had it, and Tab moves on from there.
    QTRY_VERIFY(window()->isActiveWindow() && XInput::holdsInputFocus(window()));
    QWidget *lpFocus = QApplication::focusWidget();
    QVERIFY(lpFocus && window()->isAncestorOf(lpFocus));
    QVERIFY(XInput::keyClick(Qt::Key_Tab));
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != lpFocus);
    QVERIFY(window()->isAncestorOf(QApplication::focusWidget()));
}

void TestKeysAfterRun::keysArriveAfterUndoQuestion_data()
{
    QTest::addColumn<bool>("confirm"); // 确定 clicked, else Esc pressed
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled by Esc") << false;
}

// The undo's question after a run, answered as a user does, the caret in a
// field before 撤销 is clicked: the keys typed next reach that field again,
// without a click.
void TestKeysAfterRun::keysArriveAfterUndoQuestion()
{
    QFETCH(bool, confirm);
    QTemporaryDir stDir;
    QVERIFY(stDir.isValid());
    QStringList stPaths;
    renameByReplace(stDir, stPaths);
    QVERIFY(!QTest::currentTestFailed());
    auto *lpField = m_fixture->requiredWidget<QLineEdit>("editBaseNameReplace");
    QVERIFY(XInput::typeInto(lpField, QStringLiteral("a")));
    QWidget *lpUndo = widget("btnUndo");
    QTRY_VERIFY(lpUndo->isVisible() && lpUndo->isEnabled());
    bool blAnswered = false;
    QTimer stAnswer;
    stAnswer.setInterval(20);
    connect(&stAnswer, &QTimer::timeout, this, [&] {
        QWidget *lpQuestion = QApplication::activeModalWidget();
        QWidget *lpOk = lpQuestion ? lpQuestion->findChild<QWidget *>(QStringLiteral("btnOK")) : nullptr;
        if (blAnswered || !lpOk || !lpOk->isVisible() || QApplication::activeWindow() != lpQuestion
            || !XInput::holdsInputFocus(lpQuestion))
            return;
        blAnswered = confirm ? XInput::click(lpOk->mapToGlobal(lpOk->rect().center()))
                             : XInput::keyClick(Qt::Key_Escape);
    });
    stAnswer.start();
    QVERIFY(XInput::clickWidget(lpUndo));
    QTRY_VERIFY_WITH_TIMEOUT(blAnswered, 20000);
    stAnswer.stop();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    if (confirm) {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stPaths.last()), 30000);
        QTRY_VERIFY(!window()->operationProgress()->isRunning());
    }

    QTRY_VERIFY(window()->isActiveWindow() && XInput::holdsInputFocus(window()));
    const QString szBefore = lpField->text();
    QVERIFY(XInput::typeText(QStringLiteral("x1")));
    QTRY_COMPARE(lpField->text(), szBefore + QStringLiteral("x1"));
}

int main(int argc, char *argv[])
{
    return runOnOwnXServer(argc, argv, {QStringLiteral("1920x1080x24"), 0, true}, [&] {
        TestKeysAfterRun tc;
        QTEST_SET_MAIN_SOURCE_PATH
        return QTest::qExec(&tc, argc, argv);
    });
}

#include "tst_keysafterrun_gui.moc"
