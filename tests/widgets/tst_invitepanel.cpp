/*
 * Drives the rating panel as a user would: hover events light stars, a press reports how many are
 * lit, and the outcome is read from the starClicked signal or from the CTarvLYStandIn behind the
 * service manager. Tests either build the panel themselves or go through offer(), which hands back
 * null while a panel is open. A closed panel deletes itself, so tests that wait for this hold it
 * in a QPointer and let the event loop turn. instance() is shared by the whole process, so a panel
 * has to be gone before the next one is offered.
 */
#include "CQDlgTarvLyInviteComment.h"
#include "CQServiceMgr.h"
#include "CQStarsRatin.h"
#include "CTarvLYStandIn.h"

#include <QHoverEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
CQStarsRatin *starsOf(QWidget &panel)
{
    return panel.findChild<CQStarsRatin *>("divStarsRating");
}

void hover(CQStarsRatin *lpStars, int x)
{
    // The old position is one pixel to the left, so the event is a real move. sendEvent delivers
    // it before returning, so the stars are lit by the time the caller presses.
    QHoverEvent move(QEvent::HoverMove, QPointF(x, 10), QPointF(x - 1, 10));
    QCoreApplication::sendEvent(lpStars, &move);
}
}

class TestInvitePanel : public QObject
{
    Q_OBJECT

private slots:
    void freshPanelReportsFiveOfFive();
    void hoverThenClickReportsLitStars_data();
    void hoverThenClickReportsLitStars();
    void closeButtonDeletesWithoutRating();
    void nameIsShownInBold_data();
    void nameIsShownInBold();
    void offerSubmitsRatingAndCloses();
    void offerOnlyOnce();
};

void TestInvitePanel::freshPanelReportsFiveOfFive()
{
    QWidget window;
    auto *lpPanel = new CQDlgTarvLyInviteComment(&window);
    QCOMPARE(CQDlgTarvLyInviteComment::instance(), lpPanel);
    CQStarsRatin *lpStars = starsOf(*lpPanel);
    QCOMPARE(lpStars->count(), 5);
    QCOMPARE(lpStars->value(), 5);
    QCOMPARE(lpStars->starSize(), QSize(20, 20));
    QCOMPARE(lpStars->spacing(), 4);
    QSignalSpy clicked(lpPanel, &CQDlgTarvLyInviteComment::starClicked);
    // No hover came first, so a press on the first star still reports the five lit from the start,
    // not one.
    QTest::mousePress(lpStars, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().at(0).toInt(), 5);
    QCOMPARE(clicked.first().at(1).toInt(), 5);
    delete lpPanel;
    QVERIFY(!CQDlgTarvLyInviteComment::instance());
}

void TestInvitePanel::hoverThenClickReportsLitStars_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("lit");
    // A star is 20 wide with a gap of 4, so one starts each 24 pixels: 30 lies in 24 to 43, the
    // second; 80 lies in 72 to 91, the fourth.
    QTest::newRow("second star") << 30 << 2;
    QTest::newRow("fourth star") << 80 << 4;
}

void TestInvitePanel::hoverThenClickReportsLitStars()
{
    QFETCH(int, x);
    QFETCH(int, lit);
    QWidget window;
    auto *lpPanel = new CQDlgTarvLyInviteComment(&window);
    QSignalSpy clicked(lpPanel, &CQDlgTarvLyInviteComment::starClicked);
    hover(starsOf(*lpPanel), x);
    QTest::mousePress(starsOf(*lpPanel), Qt::LeftButton, {}, QPoint(x, 10));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().at(1).toInt(), lit);
}

void TestInvitePanel::closeButtonDeletesWithoutRating()
{
    QWidget window;
    QPointer<CQDlgTarvLyInviteComment> lpPanel = new CQDlgTarvLyInviteComment(&window);
    window.show();
    QSignalSpy clicked(lpPanel.data(), &CQDlgTarvLyInviteComment::starClicked);
    QTest::mouseClick(lpPanel->findChild<QPushButton *>("btnClose"), Qt::LeftButton);
    QCOMPARE(clicked.count(), 0);
    QTRY_VERIFY(lpPanel.isNull());
    QVERIFY(!CQDlgTarvLyInviteComment::instance());
}

void TestInvitePanel::nameIsShownInBold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("product") << QString::fromUtf8("Velmo文件批量重命名")
                             << QString::fromUtf8("为<span style=><b>Velmo文件批量重命名</b></span>五星好评！");
    // A null name leaves an empty bold part; the sentence around it stays.
    QTest::newRow("empty") << QString() << QString::fromUtf8("为<span style=><b></b></span>五星好评！");
}

void TestInvitePanel::nameIsShownInBold()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    CQDlgTarvLyInviteComment panel;
    panel.setName(name);
    QCOMPARE(panel.name(), name);
    QCOMPARE(panel.findChild<QLabel *>("labelText1")->text(), text);
}

void TestInvitePanel::offerSubmitsRatingAndCloses()
{
    CQServiceMgr services;
    // ratingExport() must give this type here, as it keeps the ratings compared below.
    auto *lpStandIn = dynamic_cast<CTarvLYStandIn *>(services.ratingExport());
    QVERIFY(lpStandIn);
    QWidget window;
    window.resize(1304, 820);
    window.show();
    int nPlaced = 0;
    QPointer<CQDlgTarvLyInviteComment> lpPanel =
        CQDlgTarvLyInviteComment::offer(&window, [&nPlaced] { ++nPlaced; });
    QVERIFY(lpPanel);
    QCOMPARE(nPlaced, 1);
    QVERIFY(lpPanel->isVisible());
    QCOMPARE(lpPanel->parentWidget(), &window);
    QCOMPARE(lpPanel->size(), lpPanel->sizeHint().expandedTo(lpPanel->minimumSize()).boundedTo(lpPanel->maximumSize()));
    QCOMPARE(lpPanel->height(), 98);
    QVERIFY(lpPanel->findChild<QLabel *>("labelText1")->text().contains(QString::fromUtf8("Velmo文件批量重命名")));

    // Star three covers 48 to 67, so x = 50 lights three.
    hover(starsOf(*lpPanel), 50);
    QTest::mousePress(starsOf(*lpPanel), Qt::LeftButton, {}, QPoint(50, 10));
    QCOMPARE(lpStandIn->ratings(), QList<int>{3});
    QTRY_VERIFY(lpPanel.isNull());
}

void TestInvitePanel::offerOnlyOnce()
{
    QWidget window;
    QPointer<CQDlgTarvLyInviteComment> lpFirst = CQDlgTarvLyInviteComment::offer(&window, {});
    QVERIFY(lpFirst);
    // Null while the first is open; once that one is deleted, offer() opens a panel again.
    QVERIFY(!CQDlgTarvLyInviteComment::offer(&window, {}));
    lpFirst->close();
    QTRY_VERIFY(lpFirst.isNull());
    // Without the service bridge a rating goes nowhere, and the panel still closes.
    QPointer<CQDlgTarvLyInviteComment> lpSecond = CQDlgTarvLyInviteComment::offer(&window, {});
    QVERIFY(lpSecond);
    QTest::mousePress(starsOf(*lpSecond), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(lpSecond.isNull());
}

QTEST_MAIN(TestInvitePanel)
#include "tst_invitepanel.moc"
