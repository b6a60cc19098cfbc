#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QThreadPool>
#include <QtTest>

// The theme's images as the window's style sheets load them. Qt 5.15.8 turns a
// large image into the display format on its thread pool while the loading
// thread waits on a semaphore on its own stack, which a pool thread may still
// write after the wait returned (docs/internals.md): no theme image may load
// that way, so no pool thread may start for one. And every image a style
// sheet or the code names is there: a missing one shows as an empty box.
class TestThemeImages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsWithoutPoolThreads_data();
    void loadsWithoutPoolThreads();
    void namedImagesExist_data();
    void namedImagesExist();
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

// Each resource image named in full in the forms, the theme's sheets and the
// code of the window and its widgets, with the first file that names it.
void TestThemeImages::namedImagesExist_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("namedIn");
    const QRegularExpression stImage(QStringLiteral(R"((?:qrc)?(:/[A-Za-z0-9_./-]+\.(?:png|gif|jpg|svg))\b)"));
    QMap<QString, QString> stNamed;
    const QDir stSource(QStringLiteral(VELMO_SOURCE_DIR));
    for (const char *szFolder : {"mainwindow", "widgets", "shell", "resources"}) {
        QDirIterator it(stSource.filePath(QString::fromLatin1(szFolder)),
                        {QStringLiteral("*.ui"), QStringLiteral("*.qss"), QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile stFile(it.next());
            QVERIFY(stFile.open(QIODevice::ReadOnly));
            const QString szText = QString::fromUtf8(stFile.readAll());
            for (auto match = stImage.globalMatch(szText); match.hasNext();) {
                const QString szPath = match.next().captured(1);
                // Only the roots our resource files provide (":/theme_default", ":/web").
                const QString szRoot = szPath.section(QLatin1Char('/'), 1, 1);
                if (QDir(QStringLiteral(":/") + szRoot).exists() && !stNamed.contains(szPath))
                    stNamed.insert(szPath, stSource.relativeFilePath(stFile.fileName()));
            }
        }
    }
    QVERIFY(stNamed.size() > 50);
    for (auto it = stNamed.cbegin(); it != stNamed.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key() << it.value();
}

void TestThemeImages::namedImagesExist()
{
    QFETCH(QString, path);
    QFETCH(QString, namedIn);
    QVERIFY2(!QImage(path).isNull(), qPrintable(namedIn));
}

QTEST_MAIN(TestThemeImages)
#include "tst_themeimages.moc"
