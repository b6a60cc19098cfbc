#include "CQToast.h"
#include "CWorkerProgress.h"
#include "OperParamStore.h"
#include "OperatorTexts.h"
#include "OverFileList.h"
#include "support/ComboChoice.h"
#include "support/DesktopWindow.h"
#include "support/OwnXServer.h"
#include "support/Shots.h"
#include "support/TestFiles.h"
#include "support/WindowDrag.h"
#include "support/WindowFixture.h"
#include "support/XInput.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

// The toast a run ends with, on a desktop with a window manager (openbox on an
// X server of the test's own, the window where and as large as it places
// itself): files renamed with a click on 开始重命名, and while the toast shows,
// the window shrunk by its corner through the X server. The toast, a window of
// its own, goes with the file list: over it, inside the window, and within its
// width however long the folder the copies went to; a line cut to fit keeps
// its start and end, and the bar's folder holds the whole path. Pictures go to
// build/screenshots/toast/ (or VELMO_SHOTS_DIR).
class TestToastFollows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void toastFollowsShrunkWindow_data();
    void toastFollowsShrunkWindow();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    QWidget *widget(const char *szName) const { return m_fixture->requiredWidget<QWidget>(szName); }

    std::unique_ptr<CWindowFixture> m_fixture;
    // Where and how large the window placed itself.
    QRect m_placed;
};

namespace {

// The part of the toast's colour among its pixels on the screen.
double shareOfColour(const QImage &stShown, const QColor &stColour)
{
    int nSame = 0;
    for (int y = 0; y < stShown.height(); ++y)
        for (int x = 0; x < stShown.width(); ++x) {
            const QColor stPixel = stShown.pixelColor(x, y);
            if (qAbs(stPixel.red() - stColour.red()) + qAbs(stPixel.green() - stColour.green()) +
                    qAbs(stPixel.blue() - stColour.blue()) <
                24)
                ++nSame;
        }
    return stShown.isNull() ? 0.0 : double(nSame) / (stShown.width() * stShown.height());
}

} // namespace

void TestToastFollows::initTestCase()
{
    const QString szNotStarted = DesktopWindow::start(m_fixture);
    QVERIFY2(szNotStarted.isEmpty(), qPrintable(szNotStarted));
    m_placed = window()->geometry();
}

void TestToastFollows::cleanupTestCase()
{
    DesktopWindow::end(m_fixture);
}

void TestToastFollows::toastFollowsShrunkWindow_data()
{
    QTest::addColumn<QString>("folder"); // the copies' folder below a temporary one; "-": renamed in place
    QTest::newRow("in place") << "-";
    QTest::newRow("short folder") << "out";
    QStringList stDeep;
    for (int i = 0; i < 6; ++i)
        stDeep << QStringLiteral("第%1层的一个相当长的文件夹名字_level_%1").arg(i);
    QTest::newRow("long folder") << stDeep.join(QLatin1Char('/'));
    QTest::newRow("long name, no separator") << QStringLiteral("批量").repeated(10) + QStringLiteral("x").repeated(180);
}

void TestToastFollows::toastFollowsShrunkWindow()
{
    QFETCH(QString, folder);
    // Each case starts from the window as it placed itself.
    if (window()->geometry() != m_placed)
        QVERIFY(dragWindowCornerTo(window(), m_placed.topLeft() + QPoint(m_placed.width(), m_placed.height())));
    QTRY_COMPARE(window()->size(), m_placed.size());
    QTemporaryDir stDir;
    QVERIFY(stDir.isValid());
    const bool blCopy = folder != QLatin1String("-");
    const QString szOut = stDir.filePath(QStringLiteral("copies/") + folder);
    QVERIFY(!blCopy || QDir().mkpath(szOut));
    QStringList stPaths;
    for (const char *szName : {"photo_1.txt", "photo_2.txt"}) {
        stPaths << stDir.filePath(QString::fromLatin1(szName));
        QVERIFY(TestFiles::write(stPaths.last(), szName));
    }
    window()->clearAllFiles();
    m_fixture->pickerAnswers.enqueue(stPaths);
    QVERIFY(XInput::clickWidget(widget("btnAddFile")));
    QTRY_COMPARE_WITH_TIMEOUT(window()->currentFileModel()->rowCount(), stPaths.size(), 30000);
    QTRY_VERIFY(!window()->parseProgress()->isRunning());
    QVERIFY(XInput::clickWidget(widget("btnRenameSettingReplace")));
    auto *lpSearch = m_fixture->requiredWidget<QLineEdit>("editBaseNameSearch");
    auto *lpReplace = m_fixture->requiredWidget<QLineEdit>("editBaseNameReplace");
    for (const auto &stField : {std::make_pair(lpSearch, QStringLiteral("photo")),
                                std::make_pair(lpReplace, QStringLiteral("pic"))}) {
        if (stField.first->text() == stField.second)
            continue;
        QVERIFY(XInput::clickWidget(stField.first));
        QTRY_VERIFY(stField.first->hasFocus());
        QVERIFY(XInput::typeText(stField.second));
        QTRY_COMPARE(stField.first->text(), stField.second);
    }
    // 原位置 or 另存至, and the copies' folder through the picker.
    QVERIFY(XInput::chooseItem(m_fixture->requiredWidget<QComboBox>("comboSaveAsTypeSwitch"), blCopy ? 2 : 0));
    if (blCopy) {
        m_fixture->pickerAnswers.enqueue({szOut});
        QWidget *lpChooser = widget("divChangeSaveToDir");
        QTRY_VERIFY(lpChooser->isVisible());
        QVERIFY(XInput::clickWidget(lpChooser));
        QTRY_COMPARE(renameFileParam().saveToDir, szOut);
    }

    // The run, and its toast. The toast goes by itself after a while: held from
    // the moment it is found until the test has looked, however slowly this
    // machine runs the test and moves the window.
    QPointer<CQToast> lpToast;
    // Toasts of the steps before (gone, or going by themselves) are not this run's.
    QList<QPointer<CQToast>> stEarlier;
    for (CQToast *lpEarlier : window()->findChildren<CQToast *>())
        stEarlier << lpEarlier;
    QTimer stWatch;
    stWatch.setInterval(5);
    connect(&stWatch, &QTimer::timeout, this, [&] {
        for (CQToast *lpShown : window()->findChildren<CQToast *>()) {
            if (lpToast || stEarlier.contains(QPointer<CQToast>(lpShown)))
                continue;
            lpToast = lpShown;
            for (QTimer *lpTimer : lpToast->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
                lpTimer->stop();
        }
    });
    stWatch.start();
    QVERIFY(XInput::clickWidget(widget("btnStartOperation")));
    QTRY_VERIFY_WITH_TIMEOUT(lpToast && lpToast->isVisible(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!window()->operationProgress()->isRunning(), 30000);
    stWatch.stop();
    QVERIFY(QFile::exists(blCopy ? QDir(widget("labelSaveToDir")->toolTip()).filePath(QStringLiteral("pic_2.txt"))
                                 : stDir.filePath(QStringLiteral("pic_2.txt"))));
    QWidget *lpList = widget("divFileList");
    const auto overList = [&] {
        return lpToast->geometry() == QRect(OverFileList::nearBottom(lpList, lpToast->size()), lpToast->size());
    };
    QVERIFY(overList());
    // Within the list's width, each line whole or cut in its middle only; the
    // bar's folder holds the whole path of the copies.
    QStringList stLines{CFramelessWindow::tr("Renaming file successful")};
    if (blCopy)
        stLines << outputFolderText(EmSaveAsType::Copy, widget("labelSaveToDir")->toolTip());
    const auto withinList = [&] {
        const QRect stList(lpList->mapToGlobal(QPoint(0, 0)), lpList->size());
        return stList.left() <= lpToast->x() && lpToast->geometry().right() <= stList.right();
    };
    const auto linesShown = [&]() -> QString {
        QStringList stShown; // the icon's label has a name, the lines none
        for (const QLabel *lpLabel : lpToast->findChildren<QLabel *>())
            if (lpLabel->objectName().isEmpty())
                stShown << lpLabel->text();
        if (stShown.size() != stLines.size())
            return QStringLiteral("lines shown: %1").arg(stShown.join(QLatin1Char('|')));
        for (int i = 0; i < stShown.size(); ++i) {
            const int nCut = stShown.at(i).indexOf(QChar(0x2026));
            const bool blWhole = stShown.at(i) == stLines.at(i);
            const bool blCutInMiddle = nCut > 0 && stLines.at(i).startsWith(stShown.at(i).left(nCut))
                                       && stLines.at(i).endsWith(stShown.at(i).mid(nCut + 1))
                                       && nCut + 1 < stShown.at(i).size();
            if (!blWhole && !blCutInMiddle)
                return QStringLiteral("line %1 shown as %2").arg(stLines.at(i), stShown.at(i));
        }
        return QString();
    };
    QVERIFY2(withinList(), qPrintable(QStringLiteral("toast %1 wide, list %2").arg(lpToast->width()).arg(lpList->width())));
    QCOMPARE(linesShown(), QString());
    const QString szShots = shotsDir(QStringLiteral("toast"));
    const QString szTag = QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    QVERIFY(shownScreen(window()->frameGeometry()).save(QDir(szShots).filePath(szTag + QStringLiteral("_placed.png"))));

    // Shrunk by its bottom-right corner to its smallest.
    const QRect stFrom = window()->geometry();
    QVERIFY(dragWindowCornerTo(window(), stFrom.topLeft() + QPoint(window()->minimumWidth(), window()->minimumHeight())));
    QTRY_VERIFY(window()->height() < stFrom.height() - 100);
    QTRY_VERIFY2(overList(), qPrintable(QStringLiteral("toast at %1,%2, window %3,%4 %5x%6")
                                            .arg(lpToast->x())
                                            .arg(lpToast->y())
                                            .arg(window()->x())
                                            .arg(window()->y())
                                            .arg(window()->width())
                                            .arg(window()->height())));
    QVERIFY(window()->geometry().contains(lpToast->geometry()));
    QVERIFY2(withinList(), qPrintable(QStringLiteral("toast %1 wide, list %2").arg(lpToast->width()).arg(lpList->width())));
    QCOMPARE(linesShown(), QString());
    // On the screen there, in its success colour.
    QTRY_VERIFY(shareOfColour(shownScreen(lpToast->geometry().adjusted(8, 8, -8, -8)), QColor(0xD3, 0xFC, 0xEC)) > 0.3);
    const QImage stShot = shownScreen(window()->frameGeometry());
    QVERIFY(!stShot.isNull());
    QVERIFY(stShot.save(QDir(szShots).filePath(szTag + QStringLiteral("_after_shrink.png"))));
    lpToast->close();
}

int main(int argc, char *argv[])
{
    return runOnOwnXServer(argc, argv, {QStringLiteral("1920x1080x24"), 0, true}, [&] {
        TestToastFollows tc;
        QTEST_SET_MAIN_SOURCE_PATH
        return QTest::qExec(&tc, argc, argv);
    });
}

#include "tst_toastfollows_gui.moc"
