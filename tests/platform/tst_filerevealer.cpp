#include "IFileRevealer.h"
#include "support/RecordingFileRevealer.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QtTest>

// Catches what would be handed to the desktop's default handler.
class UrlCatcher : public QObject
{
    Q_OBJECT

public slots:
    void handle(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};

class TestFileRevealer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void withoutFileManagerOpensTheFolder_data();
    void withoutFileManagerOpensTheFolder();
    void installedRecorderReplacesDesktop();

private:
    UrlCatcher m_catcher;
};

void TestFileRevealer::initTestCase()
{
    QDesktopServices::setUrlHandler("file", &m_catcher, "handle");
}

void TestFileRevealer::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler("file");
}

void TestFileRevealer::withoutFileManagerOpensTheFolder_data()
{
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("opened");
    QTest::newRow("select a file") << true << "/tmp/velmo out/names.txt" << "/tmp/velmo out";
    QTest::newRow("open a folder") << false << QString::fromUtf8("/tmp/导出") << QString::fromUtf8("/tmp/导出");
}

void TestFileRevealer::withoutFileManagerOpensTheFolder()
{
    QFETCH(bool, select);
    QFETCH(QString, path);
    QFETCH(QString, opened);
    m_catcher.urls.clear();
    IFileRevealer *lpDesktop = IFileRevealer::current();
    QVERIFY(select ? lpDesktop->revealFile(path) : lpDesktop->openFolder(path));
    QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl::fromLocalFile(opened)});
}

void TestFileRevealer::installedRecorderReplacesDesktop()
{
    IFileRevealer *lpDesktop = IFileRevealer::current();
    {
        RecordingFileRevealer recorder;
        QCOMPARE(IFileRevealer::current(), &recorder);
        IFileRevealer::current()->openFolder("/tmp");
        QCOMPARE(recorder.calls, QStringList{"open:/tmp"});
    }
    QCOMPARE(IFileRevealer::current(), lpDesktop);
}

int main(int argc, char **argv)
{
    // No session bus: the file manager cannot be reached, so the folder is opened instead.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmo-test-bus");
    QGuiApplication app(argc, argv);
    TestFileRevealer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filerevealer.moc"
