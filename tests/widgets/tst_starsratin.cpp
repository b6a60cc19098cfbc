/*
 * Checks the row of rating stars: which stars light up under the pointer, what value is kept and
 * which button counts as a click. Each test builds a StarRow, drives it with hover or press events
 * sent directly to the widget, and compares value() with the lit state read from the star widgets.
 * Hovering changes the value, pressing only signals, and leaving the row changes nothing. No
 * window is shown.
 */
#include "CQStarsRatin.h"

#include <QHBoxLayout>
#include <QHoverEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Five 20-pixel stars with a 4-pixel spacing, as the invitation panel sets them up.
struct StarRow
{
    QWidget host;
    // Owned by host as its child widget, so it is deleted together with it.
    CQStarsRatin *lpStars = nullptr;

    StarRow()
    {
        lpStars = new CQStarsRatin(&host);
        auto *lpLayout = new QHBoxLayout(lpStars);
        lpLayout->setContentsMargins(0, 0, 0, 0);
        lpLayout->setSpacing(0);
        lpStars->setNormalImage(":/none/star.png");
        lpStars->setCheckedImage(":/none/star-lit.png");
        lpStars->setStarSize(QSize(20, 20));
        lpStars->setSpacing(4);
        // The count comes before the value, because setCount() leaves its stars unlit and
        // setValue() is what lights them.
        lpStars->setCount(5);
        lpStars->setValue(5);
    }

    void hover(int x)
    {
        // Stands in for a real pointer move; y = 10 is half the height of a star.
        QHoverEvent move(QEvent::HoverMove, QPointF(x, 10), QPointF(x - 1, 10));
        QCoreApplication::sendEvent(lpStars, &move);
    }

    QList<bool> lit() const
    {
        QList<bool> stars;
        // Direct children only, so nothing nested inside a star is counted. They come in the order
        // they were added, which makes index 0 the leftmost star.
        for (QWidget *lpStar : lpStars->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            stars.append(lpStar->property("is_checked").toBool());
        return stars;
    }
};
}

class TestStarsRatin : public QObject
{
    Q_OBJECT

private slots:
    void hoverLightsUpToPointer_data();
    void hoverLightsUpToPointer();
    void leavingKeepsLastHover();
    void valueIsNotClamped_data();
    void valueIsNotClamped();
    void recountLeavesStarsUnlitAndValueKept();
    void onlyLeftPressClicks_data();
    void onlyLeftPressClicks();
    void starsAreLaidOutWithSpacing();
};

void TestStarsRatin::hoverLightsUpToPointer_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("value");
    // Each star owns its 20 pixels and the 4-pixel gap after it, a step of 24. So 23 still belongs
    // to star 1 and 24 begins star 2; 96 = 4 * 24 begins star 5. Positions past the row stay at 5,
    // and those left of it give 0.
    QTest::newRow("left edge") << 0 << 1;
    QTest::newRow("gap after first star") << 23 << 1;
    QTest::newRow("second star") << 24 << 2;
    QTest::newRow("end of second gap") << 47 << 2;
    QTest::newRow("third star") << 48 << 3;
    QTest::newRow("fifth star") << 96 << 5;
    QTest::newRow("beyond the row") << 300 << 5;
    QTest::newRow("left of the row") << -3 << 0;
}

void TestStarsRatin::hoverLightsUpToPointer()
{
    QFETCH(int, x);
    QFETCH(int, value);
    StarRow row;
    // Asked before any hover event, so the calculation is checked apart from the event handling.
    QCOMPARE(row.lpStars->hoverValue(x), value);
    row.hover(x);
    QCOMPARE(row.lpStars->value(), value);
    QList<bool> expected;
    for (int i = 0; i < 5; ++i)
        expected.append(i < value);
    QCOMPARE(row.lit(), expected);
}

void TestStarsRatin::leavingKeepsLastHover()
{
    StarRow row;
    row.hover(30);
    QEvent leave(QEvent::HoverLeave);
    QCoreApplication::sendEvent(row.lpStars, &leave);
    // Position 30 lies in the second step (24 to 47), so two stars were lit. Leaving does not
    // bring back the 5 that was set at the start.
    QCOMPARE(row.lpStars->value(), 2);
    QCOMPARE(row.lit(), (QList<bool>{true, true, false, false, false}));
}

void TestStarsRatin::valueIsNotClamped_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("litCount");
    // The value is stored as given and only the lighting is limited by the stars there are: 7 is
    // kept as 7 while 5 stars light up, and -1 is kept while none do.
    QTest::newRow("above count") << 7 << 5;
    QTest::newRow("negative") << -1 << 0;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("three") << 3 << 3;
}

void TestStarsRatin::valueIsNotClamped()
{
    QFETCH(int, value);
    QFETCH(int, litCount);
    StarRow row;
    row.lpStars->setValue(value);
    QCOMPARE(row.lpStars->value(), value);
    QCOMPARE(row.lit().count(true), litCount);
}

void TestStarsRatin::recountLeavesStarsUnlitAndValueKept()
{
    StarRow row;
    row.lpStars->setCount(3);
    QCOMPARE(row.lpStars->count(), 3);
    // Three entries also prove that the five old stars are gone at once, not merely taken out of
    // the layout.
    QCOMPARE(row.lit(), (QList<bool>{false, false, false}));
    // The value may now be higher than the count. To light the new stars, call setValue() again
    // after setCount().
    QCOMPARE(row.lpStars->value(), 5);
    QCOMPARE(row.lpStars->layout()->count(), 3);
}

void TestStarsRatin::onlyLeftPressClicks_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left") << int(Qt::LeftButton) << 1;
    QTest::newRow("right") << int(Qt::RightButton) << 0;
    QTest::newRow("middle") << int(Qt::MiddleButton) << 0;
}

void TestStarsRatin::onlyLeftPressClicks()
{
    QFETCH(int, button);
    QFETCH(int, clicks);
    StarRow row;
    QSignalSpy spy(row.lpStars, &CQStarsRatin::clicked);
    // Position 30 is over star 2, so a press that did set the value would turn the 5 into 2.
    QTest::mousePress(row.lpStars, Qt::MouseButton(button), {}, QPoint(30, 10));
    QCOMPARE(spy.count(), clicks);
    // A press does not change the value; only hovering does.
    QCOMPARE(row.lpStars->value(), 5);
}

void TestStarsRatin::starsAreLaidOutWithSpacing()
{
    StarRow row;
    row.host.resize(200, 40);
    row.lpStars->resize(row.lpStars->sizeHint());
    // The row is never shown, so the layout has to be run by hand before positions are read.
    row.lpStars->layout()->activate();
    const auto stars = row.lpStars->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(stars.size(), 5);
    for (int i = 0; i < stars.size(); ++i)
        QCOMPARE(stars.at(i)->geometry(), QRect(i * 24, 0, 20, 20));
}

QTEST_MAIN(TestStarsRatin)
#include "tst_starsratin.moc"
