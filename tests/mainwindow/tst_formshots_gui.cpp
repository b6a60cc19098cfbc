// Pictures of the main window's form for a look by eye: the whole window with
// and without the Chinese texts, and the file list's drop and empty pages.
// Written to build/screenshots/form/, or to VELMO_SHOTS_DIR when it is set.

#include "CFramelessWindow.h"
#include "support/FormTestSupport.h"
#include "ui_CFramelessWindow.h"

#include <QDir>
#include <QStackedWidget>
#include <QtTest>

class TestFormShots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void window_data();
    void window();
    void realWindow();

private:
    QString m_szDir;
};

void TestFormShots::initTestCase()
{
    FormTest::watchForProblems();
    m_szDir = qEnvironmentVariableIsEmpty("VELMO_SHOTS_DIR") ? QStringLiteral(VELMO_BIN_DIR "/../screenshots/form")
                                                              : qEnvironmentVariable("VELMO_SHOTS_DIR");
    QVERIFY(QDir().mkpath(m_szDir));
}

void TestFormShots::cleanup()
{
    QVERIFY2(FormTest::problems().isEmpty(), qPrintable(FormTest::problems().join('\n')));
    FormTest::problems().clear();
}

void TestFormShots::window_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("listPage");
    QTest::addColumn<QString>("file");
    QTest::newRow("keys") << false << -1 << "window_keys.png";
    QTest::newRow("chinese") << true << -1 << "window_zh.png";
    QTest::newRow("drop files") << true << 0 << "list_drop_files_zh.png";
    QTest::newRow("drop folders") << true << 1 << "list_drop_folders_zh.png";
    QTest::newRow("empty list") << true << 2 << "list_empty_zh.png";
}

void TestFormShots::window()
{
    QFETCH(bool, chinese);
    QFETCH(int, listPage);
    QFETCH(QString, file);
    QTranslator translator;
    if (chinese) {
        QVERIFY(translator.load(QStringLiteral("app_zh_CN"), QStringLiteral(VELMO_BIN_DIR "/translations")));
        QCoreApplication::installTranslator(&translator);
    }
    CFormHost host;
    QCoreApplication::removeTranslator(&translator);
    host.resize(1304, 820);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    if (listPage >= 0)
        host.ui()->divFileList->setCurrentIndex(listPage);
    QCoreApplication::processEvents();
    QVERIFY(host.grab().save(QDir(m_szDir).filePath(file)));
}

void TestFormShots::realWindow()
{
    // The program's own window around the form, as the user first sees it.
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("app_zh_CN"), QStringLiteral(VELMO_BIN_DIR "/translations")));
    QCoreApplication::installTranslator(&translator);
    CFramelessWindow window;
    QCoreApplication::removeTranslator(&translator);
    window.resize(1304, 820);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QVERIFY(window.grab().save(QDir(m_szDir).filePath(QStringLiteral("real_window_zh.png"))));
}

VELMO_FORM_TEST_MAIN(TestFormShots)
#include "tst_formshots_gui.moc"
