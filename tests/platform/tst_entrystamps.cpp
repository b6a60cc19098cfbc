#include "EntryId.h"
#include "EntryStamps.h"

#include <QtTest>

// Which stamps prove a later change, and when: the one rule the identity of an
// entry (its creation time) and the look at what a run made (its change time)
// both follow. Stamps as a file system gives them, no disk needed.
class TestEntryStamps : public QObject
{
    Q_OBJECT

private slots:
    void tick_data();
    void tick();
    void changesAfter_data();
    void changesAfter();
};

namespace {
constexpr qint64 kSecond = 1000000000;
constexpr qint64 kMilli = 1000000;
// 2023-11-14 22:13:20 UTC, an even second.
constexpr qint64 kEven = 1700000000 * kSecond;
} // namespace

void TestEntryStamps::tick_data()
{
    QTest::addColumn<qint64>("stamp"); // nanoseconds since 1970
    QTest::addColumn<qint64>("tick");  // the longest the clock behind it may tick, 0 for fine

    QTest::newRow("0 ns (not kept)") << qint64(0) << 2 * kSecond;
    QTest::newRow("whole second, even (FAT's two)") << kEven << 2 * kSecond;
    QTest::newRow("whole second, odd (ext4, 128-byte inodes)") << kEven + kSecond << 2 * kSecond;
    QTest::newRow("whole millisecond") << kEven + 123 * kMilli << kMilli;
    QTest::newRow("hundredths (exFAT)") << kEven + 730 * kMilli << 10 * kMilli;
    QTest::newRow("half a second") << kEven + 500 * kMilli << 500 * kMilli;
    QTest::newRow("uneven ns (ext4, tmpfs)") << kEven + 123456789 << qint64(0);
    QTest::newRow("100 ns steps (NTFS)") << kEven + 123456700 << qint64(0);
    QTest::newRow("whole microsecond") << kEven + 123456000 << qint64(0);
    QTest::newRow("before 1970, whole second") << -kSecond << 2 * kSecond;
    QTest::newRow("before 1970, whole millisecond") << -kMilli << kMilli;
    QTest::newRow("before 1970, uneven ns") << qint64(-1) << qint64(0);
}

void TestEntryStamps::tick()
{
    QFETCH(qint64, stamp);
    QTEST(stampTickNs(stamp), "tick");
    // A creation time tells an entry made anew on a freed inode only where it is fine.
    CEntryId id;
    id.birthNs = stamp;
    QFETCH(qint64, tick);
    QCOMPARE(id.birthTellsNewEntries(), tick == 0);
}

void TestEntryStamps::changesAfter_data()
{
    QTest::addColumn<qint64>("stamp");
    QTest::addColumn<qint64>("after"); // nanoseconds from the stamp to the look
    QTest::addColumn<bool>("tells");

    const qint64 nLag = 20 * kMilli; // the kernel's stamps lag the real-time clock by a few of its ticks
    QTest::newRow("uneven ns, at once") << kEven + 123456789 << qint64(0) << true;
    QTest::newRow("whole second, at once") << kEven + kSecond << qint64(0) << false;
    QTest::newRow("whole second, a second later") << kEven + kSecond << kSecond << false;
    QTest::newRow("whole second, two seconds and the lag later") << kEven + kSecond << 2 * kSecond + nLag << true;
    QTest::newRow("FAT's two seconds, within them") << kEven << 2 * kSecond + nLag - 1 << false;
    QTest::newRow("whole millisecond, within the lag") << kEven + 123 * kMilli << kMilli + nLag - 1 << false;
    QTest::newRow("whole millisecond, after the lag") << kEven + 123 * kMilli << kMilli + nLag << true;
    QTest::newRow("hundredths, within the tick") << kEven + 730 * kMilli << 10 * kMilli + nLag - 1 << false;
    QTest::newRow("hundredths, after the tick") << kEven + 730 * kMilli << 10 * kMilli + nLag << true;
}

void TestEntryStamps::changesAfter()
{
    QFETCH(qint64, stamp);
    QFETCH(qint64, after);
    QTEST(stampsTellChangesAfter(stamp, stamp + after), "tells");
}

QTEST_GUILESS_MAIN(TestEntryStamps)
#include "tst_entrystamps.moc"
