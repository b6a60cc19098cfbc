/*
 * Drives a toast through its public calls and checks the results on its child objects, found by
 * type or object name: label heights, style sheets and the close timer. A toast that closes also
 * deletes itself, so tests that show one create it with new and watch it through a QPointer, which
 * turns null when it is gone.
 */
#include "CQToast.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest>

// Toast: sizes, styles, the close timer and the fade.
class TestToast : public QObject
{
    Q_OBJECT

private slots:
    void heights();
    void styles();
    void closeTimer_data();
    void closeTimer();
    void closesAndIsDeleted();
    void fadeRunsToTransparent();
    void secondShowRestarts();

private:
    // Shares its name with the test slot; the argument selects this overload. It returns the first
    // QTimer found below the toast, or null, so another timer child could be picked up instead.
    static QTimer *closeTimer(CQToast *lpToast) { return lpToast->findChild<QTimer *>(); }
};

void TestToast::heights()
{
    auto *lpToast = new CQToast;
    QPointer<CQToast> guard(lpToast);
    QCOMPARE(lpToast->minimumHeight(), 48);
    QCOMPARE(lpToast->findChild<QWidget *>(QStringLiteral("divIcon"))->size(), QSize(28, 24));
    lpToast->addMessage(QStringLiteral("已完成"));
    QCOMPARE(lpToast->height(), 48);
    const int nWidth = lpToast->width();
    QVERIFY(nWidth > 28 + 40);
    lpToast->addMessage(QStringLiteral("第二行文字"));
    // The first message fits in the 48 px minimum; the second adds exactly its own label's height,
    // so a 17 px line gives 65.
    const int nLine = lpToast->findChildren<QLabel *>().last()->sizeHint().height();
    QCOMPARE(lpToast->height(), 48 + nLine);
    delete lpToast;
}

void TestToast::styles()
{
    // Can live on the stack because it is never shown, so no close deletes it.
    CQToast toast;
    auto *lpBox = toast.findChild<QWidget *>(QStringLiteral("toastWidget"));
    auto *lpIcon = toast.findChild<QWidget *>(QStringLiteral("divIcon"));
    QVERIFY(lpBox->styleSheet().contains(QLatin1String("#10C47E")));
    QVERIFY(lpIcon->styleSheet().contains(QLatin1String("icon_success.png")));
    toast.setWarningStyle();
    QCOMPARE(lpBox->styleSheet(),
             QStringLiteral("#toastWidget{border:1px solid #FFB179;border-radius:4px;background-color: #FFE6CD;}"));
    QCOMPARE(lpIcon->styleSheet(),
             QStringLiteral("QLabel{border-image: url(:/theme_default/imgs/index/icon_warning.png)};"));
    toast.setIconHidden(true);
    QVERIFY(lpIcon->isHidden());
}

void TestToast::closeTimer_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("interval");
    QTest::newRow("2000 ms") << 2000 << 2000;
    QTest::newRow("negative gives 1000 ms") << -5 << 1000;
}

void TestToast::closeTimer()
{
    QFETCH(int, duration);
    QFETCH(int, interval);
    auto *lpToast = new CQToast;
    QPointer<CQToast> guard(lpToast);
    lpToast->addMessage(QStringLiteral("提示"));
    lpToast->showToast(duration, false);
    QTimer *lpTimer = closeTimer(lpToast);
    QVERIFY(lpTimer && lpTimer->isActive());
    QCOMPARE(lpTimer->interval(), interval);
    // With fading off, the toast stays fully opaque.
    QCOMPARE(lpToast->alpha(), 1.0);
    // An early close must delete the toast too, without waiting for the timer.
    lpToast->close();
    QTRY_VERIFY(guard.isNull());
}

void TestToast::closesAndIsDeleted()
{
    auto *lpToast = new CQToast;
    QPointer<CQToast> guard(lpToast);
    lpToast->showText(QStringLiteral("完成"), 30, false);
    // No events have run since the call, so the 30 ms timer cannot have fired yet.
    QVERIFY(lpToast->isVisible());
    QTRY_VERIFY(guard.isNull());
}

void TestToast::fadeRunsToTransparent()
{
    auto *lpToast = new CQToast;
    QPointer<CQToast> guard(lpToast);
    lpToast->addMessage(QStringLiteral("渐隐"));
    lpToast->showToast(200, true);
    // Fading while shown: partly transparent before it goes, unless a busy
    // machine only looks again once it has gone.
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull() || (guard->alpha() < 1.0 && guard->alpha() > 0.0), 10000);
    QTRY_VERIFY(guard.isNull());
}

void TestToast::secondShowRestarts()
{
    auto *lpToast = new CQToast;
    QPointer<CQToast> guard(lpToast);
    lpToast->addMessage(QStringLiteral("一"));
    lpToast->showToast(50, false);
    lpToast->showToast(60000, false);
    QCOMPARE(closeTimer(lpToast)->interval(), 60000);
    // Three times the first duration: had the 50 ms timer survived the second call, the toast
    // would be gone by now.
    QTest::qWait(150);
    QVERIFY(!guard.isNull());
    delete lpToast;
}

QTEST_MAIN(TestToast)
#include "tst_toast.moc"
