#include "CQToast.h"
#include "CWorkerProgress.h"
#include "OverFileList.h"
#include "support/DesktopWindow.h"
#include "support/OwnXServer.h"
#include "support/Shots.h"
#include "support/TestFiles.h"
#include "support/WindowDrag.h"
#include "support/WindowFixture.h"
#include "support/XInput.h"

#include <QDir>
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
// its own, goes with the file list: over it, inside the window. Pictures go to
// build/screenshots/toast/ (or VELMO_SHOTS_DIR).
class TestToastFollows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void toastFollowsShrunkWindow();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    QWidget *widget(const char *szName) const { return m_fixture->requiredWidget<QWidget>(szName); }

    std::unique_ptr<CWindowFixture> m_fixture;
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
}

void TestToastFollows::cleanupTestCase()
{
    DesktopWindow::end(m_fixture);
}

void TestToastFollows::toastFollowsShrunkWindow()
{
    QTemporaryDir stDir;
    QVERIFY(stDir.isValid());
    QStringList stPaths;
    for (const char *szName : {"photo_1.txt", "photo_2.txt"}) {
        stPaths << stDir.filePath(QString::fromLatin1(szName));
        QVERIFY(TestFiles::write(stPaths.last(), szName));
    }
    m_fixture->pickerAnswers.enqueue(stPaths);
    QVERIFY(XInput::clickWidget(widget("btnAddFile")));
    QTRY_COMPARE_WITH_TIMEOUT(window()->currentFileModel()->rowCount(), stPaths.size(), 30000);
    QTRY_VERIFY(!window()->parseProgress()->isRunning());
    QVERIFY(XInput::clickWidget(widget("btnRenameSettingReplace")));
    auto *lpSearch = m_fixture->requiredWidget<QLineEdit>("editBaseNameSearch");
    auto *lpReplace = m_fixture->requiredWidget<QLineEdit>("editBaseNameReplace");
    for (const auto &stField : {std::make_pair(lpSearch, QStringLiteral("photo")),
                                std::make_pair(lpReplace, QStringLiteral("pic"))}) {
        QVERIFY(XInput::clickWidget(stField.first));
        QTRY_VERIFY(stField.first->hasFocus());
        QVERIFY(XInput::typeText(stField.second));
        QTRY_COMPARE(stField.first->text(), stField.second);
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
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stDir.filePath(QStringLiteral("pic_2.txt"))), 30000);
    QTRY_VERIFY(!window()->operationProgress()->isRunning());
    QTRY_VERIFY(lpToast && lpToast->isVisible());
    stWatch.stop();
    QWidget *lpList = widget("divFileList");
    const auto overList = [&] {
        return lpToast->geometry() == QRect(OverFileList::nearBottom(lpList, lpToast->size()), lpToast->size());
    };
    QVERIFY(overList());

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
    // On the screen there, in its success colour.
    QTRY_VERIFY(shareOfColour(shownScreen(lpToast->geometry().adjusted(8, 8, -8, -8)), QColor(0xD3, 0xFC, 0xEC)) > 0.3);
    const QImage stShot = shownScreen(window()->frameGeometry());
    QVERIFY(!stShot.isNull());
    QVERIFY(stShot.save(QDir(shotsDir(QStringLiteral("toast"))).filePath(QStringLiteral("after_shrink.png"))));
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
