#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPixmap>
#include <QThreadPool>
#include <QtTest>

// The theme's images as the window's style sheets load them. Qt 5.15.8 turns a
// large image into the display format on its thread pool while the loading
// thread waits on a semaphore on its own stack, which a pool thread may still
// write after the wait returned (docs/internals.md): no theme image may load
// that way, so no pool thread may start for one.
class TestThemeImages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsWithoutPoolThreads_data();
    void loadsWithoutPoolThreads();
};

namespace {

// Threads of this process that Qt's thread pools started.
int pooledThreads()
{
    int nCount = 0;
    const QDir stTasks(QStringLiteral("/proc/self/task"));
    for (const QString &szTask : stTasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stName(stTasks.filePath(szTask + QStringLiteral("/comm")));
        if (stName.open(QIODevice::ReadOnly) && stName.readAll().trimmed() == "Thread (pooled)")
            ++nCount;
    }
    return nCount;
}

} // namespace

void TestThemeImages::initTestCase()
{
    // A pool thread ends as soon as it is idle, so that each image is judged alone.
    QThreadPool::globalInstance()->setExpiryTimeout(0);
    QCOMPARE(pooledThreads(), 0);
}

void TestThemeImages::loadsWithoutPoolThreads_data()
{
    QTest::addColumn<QString>("path");
    QDirIterator it(QStringLiteral(":/theme_default"), {QStringLiteral("*.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int nImages = 0;
    while (it.hasNext()) {
        const QString szPath = it.next();
        QTest::newRow(qPrintable(szPath)) << szPath;
        ++nImages;
    }
    QVERIFY(nImages > 100);
}

void TestThemeImages::loadsWithoutPoolThreads()
{
    QFETCH(QString, path);
    QTRY_COMPARE(pooledThreads(), 0);
    const QPixmap stPixmap(path);
    QVERIFY(!stPixmap.isNull());
    QCOMPARE(pooledThreads(), 0);
}

QTEST_MAIN(TestThemeImages)
#include "tst_themeimages.moc"
