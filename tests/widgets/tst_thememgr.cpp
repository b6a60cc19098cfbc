/*
 * Checks how a theme's file is found and how its style sheet reaches a widget. A lookup prefers
 * the file in the named theme's folder beside the program and falls back to the built-in default
 * theme in the resources. applyStyleSheet() builds on that lookup, taking the file name from the
 * widget's object name. The file reader underneath is tested separately on a temporary folder.
 * Tests share the folders beside the program, so cleanup() has to empty them after each data row.
 */
#include "CQFileRead.h"
#include "CQThemeMgr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

// Theme lookups and the per-widget style sheet. Files "beside the program" are
// written into the test executable's folder under a theme name of our own and
// removed afterwards.
class TestThemeMgr : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void lookup_data();
    void lookup();
    void emptyThemeNeverReadsDisk();
    void applyStyleSheet();
    void applyStyleSheetRefusals_data();
    void applyStyleSheetRefusals();
    void readFile_data();
    void readFile();

private:
    static QString programDir() { return QCoreApplication::applicationDirPath(); }
    // Creates missing folders first, since opening a file for writing does not. The file is closed
    // when the function returns, so its bytes are on disk before the caller looks it up.
    static void writeBeside(const QString &szRelative, const QByteArray &bytes)
    {
        const QString szPath = programDir() + QLatin1Char('/') + szRelative;
        QDir().mkpath(QFileInfo(szPath).absolutePath());
        QFile file(szPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

static const char *const kTheme = "tst_theme_mine";

// Without this a file written for one row would still be found by the next, and "nothing anywhere"
// would no longer fall back to the resources.
void TestThemeMgr::cleanup()
{
    QDir(programDir() + QLatin1Char('/') + QLatin1String(kTheme)).removeRecursively();
    QDir(programDir() + QStringLiteral("/theme_default")).removeRecursively();
}

void TestThemeMgr::lookup_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("onDisk");
    QTest::addColumn<QString>("expected"); // "@" stands for the program folder

    QTest::newRow("empty theme") << "" << "qss/AppMenu.qss" << false << ":/theme_default/qss/AppMenu.qss";
    QTest::newRow("theme, file beside program") << kTheme << "qss/AppMenu.qss" << true
                                                << QStringLiteral("@/%1/qss/AppMenu.qss").arg(kTheme);
    // Same theme and name as the row before but with no file on disk, so the answer changes to the
    // default theme in the resources.
    QTest::newRow("theme, nothing anywhere") << kTheme << "qss/AppMenu.qss" << false
                                             << ":/theme_default/qss/AppMenu.qss";
    QTest::newRow("default theme named, in resources") << "theme_default" << "imgs/index/icon_success.png" << false
                                                       << ":/theme_default/imgs/index/icon_success.png";
    // An empty file name is not refused: the result is the bare resource folder with its closing
    // slash.
    QTest::newRow("empty name") << kTheme << "" << false << ":/theme_default/";
}

void TestThemeMgr::lookup()
{
    QFETCH(QString, theme);
    QFETCH(QString, file);
    QFETCH(bool, onDisk);
    QFETCH(QString, expected);
    if (onDisk)
        writeBeside(theme + QLatin1Char('/') + file, "x{}");
    // The program folder is known only at run time, so "@/tst_theme_mine/qss/AppMenu.qss" becomes
    // a full path here.
    expected.replace(QLatin1Char('@'), programDir());

    CQThemeMgr mgr;
    // Constructing a manager is enough to make it the one instance() returns.
    QCOMPARE(CQThemeMgr::instance(), &mgr);
    mgr.setTheme(theme);
    QCOMPARE(mgr.currentTheme(), theme);
    QCOMPARE(mgr.themeFilePath(file), expected);
    // The form without a theme uses the current one, so both must agree when given the same theme.
    QCOMPARE(mgr.themeFilePath(theme, file), expected);
}

void TestThemeMgr::emptyThemeNeverReadsDisk()
{
    // The decoy has the right name in the right folder, yet with no theme set the resource path
    // must still win.
    writeBeside(QStringLiteral("theme_default/qss/AppMenu.qss"), "QMenu{}");
    CQThemeMgr mgr;
    QCOMPARE(mgr.defaultTheme(), QStringLiteral("theme_default"));
    QVERIFY(mgr.currentTheme().isEmpty());
    QCOMPARE(mgr.themeFilePath(QStringLiteral("qss/AppMenu.qss")), QStringLiteral(":/theme_default/qss/AppMenu.qss"));
    QCOMPARE(mgr.resourcePath(QString()), QStringLiteral(":/theme_default/"));
    // This only builds the path; a.qss does not exist on disk.
    QCOMPARE(mgr.defaultDiskPath(QStringLiteral("a.qss")), programDir() + QStringLiteral("/theme_default/a.qss"));
}

void TestThemeMgr::applyStyleSheet()
{
    writeBeside(QStringLiteral("%1/qss/uiPanel.qss").arg(kTheme), "#uiPanel{background:#123456;}");
    QWidget panel;
    panel.setObjectName(QStringLiteral("uiPanel"));
    // A recognisable old sheet, to tell "left alone" from "cleared".
    panel.setStyleSheet(QStringLiteral("old"));
    auto *lpChild = new QLabel(&panel);
    lpChild->setStyleSheet(QStringLiteral("QLabel{color:red;}"));

    CQThemeMgr mgr;
    QVERIFY(!mgr.applyStyleSheet(&panel)); // no current theme: nothing changes
    QCOMPARE(panel.styleSheet(), QStringLiteral("old"));
    QCOMPARE(lpChild->styleSheet(), QStringLiteral("QLabel{color:red;}"));

    mgr.setTheme(QLatin1String(kTheme));
    QVERIFY(mgr.applyStyleSheet(&panel));
    QCOMPARE(panel.styleSheet(), QStringLiteral("#uiPanel{background:#123456;}"));
    // The child's own sheet is removed as well; otherwise its red text would override what the
    // theme sets on the parent.
    QVERIFY(lpChild->styleSheet().isEmpty());
}

void TestThemeMgr::applyStyleSheetRefusals_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QByteArray>("fileBytes"); // empty: no file
    QTest::newRow("no object name") << "" << QByteArray("a{}");
    QTest::newRow("no file") << "uiMissing" << QByteArray();
    QTest::newRow("empty file") << "uiEmpty" << QByteArray("");
}

void TestThemeMgr::applyStyleSheetRefusals()
{
    QFETCH(QString, objectName);
    QFETCH(QByteArray, fileBytes);
    // A null array means no file, while QByteArray("") is empty but not null and does write a file
    // of 0 bytes. Testing isEmpty() here would make the last two rows the same case.
    if (!fileBytes.isNull())
        writeBeside(QStringLiteral("%1/qss/%2.qss").arg(kTheme, objectName.isEmpty() ? QStringLiteral("x") : objectName),
                    fileBytes);
    QWidget widget;
    widget.setObjectName(objectName);
    widget.setStyleSheet(QStringLiteral("kept"));
    CQThemeMgr mgr;
    // The theme is passed in, so these refusals do not come from a missing current theme.
    QVERIFY(!mgr.applyStyleSheet(&widget, QLatin1String(kTheme)));
    QCOMPARE(widget.styleSheet(), QStringLiteral("kept"));
}

void TestThemeMgr::readFile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("missing") << false << QByteArray();
    QTest::newRow("empty") << true << QByteArray();
    // The length is given because the text holds a NUL: two characters of 3 bytes, the NUL and
    // "tail" make 6 + 1 + 4 = 11. Without it the array would end after 6 bytes.
    QTest::newRow("utf-8 with NUL") << true << QByteArray("中文\0tail", 11);
}

void TestThemeMgr::readFile()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString szPath = dir.filePath(QStringLiteral("a.qss"));
    // The inner block closes the file, and so flushes it, before it is read.
    if (exists) {
        QFile file(szPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const std::string stBytes = CQFileRead::readFile(szPath.toStdString());
    // Compared with its size, so bytes after the NUL count. A missing file gives the same empty
    // result as an empty one; a caller cannot tell them apart.
    QCOMPARE(QByteArray(stBytes.data(), int(stBytes.size())), bytes);
    QCOMPARE(CQFileRead::readFile(szPath), QString::fromUtf8(bytes));
}

QTEST_MAIN(TestThemeMgr)
#include "tst_thememgr.moc"
