#include "WinError.h"

#include <QtTest>

#include <cerrno>

// The codes the workers turn into row texts: a failed step never reads as a
// success, and each system error keeps its own code to tell it by again.
class TestWinError : public QObject
{
    Q_OBJECT

private slots:
    void failureCodes_data();
    void failureCodes();
};

void TestWinError::failureCodes_data()
{
    QTest::addColumn<int>("errnoLeft");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("systemError");

    // Some calls (QSettings, QTemporaryDir, a short write) fail and leave no errno.
    QTest::newRow("no reason given") << 0 << int(WinError::Unexplained) << 0;
    QTest::newRow("access denied") << EACCES << int(WinError::AccessDenied) << EACCES;
    QTest::newRow("taken") << EEXIST << int(WinError::AlreadyExists) << EEXIST;
    QTest::newRow("disk full") << ENOSPC << int(WinError::kForeignErrorBit | ENOSPC) << ENOSPC;
}

void TestWinError::failureCodes()
{
    QFETCH(int, errnoLeft);
    QFETCH(int, systemError);
    const int nCode = WinError::fromFailure(errnoLeft);
    QTEST(nCode, "code");
    QVERIFY(nCode != WinError::Success);
    QCOMPARE(WinError::systemErrorOf(nCode), systemError);
}

QTEST_GUILESS_MAIN(TestWinError)
#include "tst_winerror.moc"
