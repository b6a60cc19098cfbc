/*
 * Checks the helpers that turn stored settings back into usable values and keep a marker file in
 * step with a setting. The switch and number tests feed raw QVariants in and compare the result.
 * The template test builds real files in a temporary folder for each row, and the marker test runs
 * one sequence of on and off calls in which each step relies on the state the last one left.
 */
#include "SettingsValues.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// How stored settings read back, which saved templates come back, and the
// context-menu marker beside the settings file.
class TestSettingsValues : public QObject
{
    Q_OBJECT

private slots:
    void switches_data();
    void switches();
    void numbers_data();
    void numbers();
    void templates_data();
    void templates();
    void marker();
};

// Among these rows, off is the empty text, a zero and "false" in either letter case; a text such
// as "yes" counts as on.
void TestSettingsValues::switches_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("on");
    QTest::newRow("1") << QVariant("1") << true;
    QTest::newRow("0") << QVariant("0") << false;
    QTest::newRow("empty") << QVariant("") << false;
    QTest::newRow("true by hand") << QVariant("true") << true;
    QTest::newRow("false by hand") << QVariant("false") << false;
    QTest::newRow("FALSE") << QVariant("FALSE") << false;
    QTest::newRow("anything else") << QVariant("yes") << true;
    QTest::newRow("number 0") << QVariant(0) << false;
}

void TestSettingsValues::switches()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, on);
    QCOMPARE(storedSwitch(stored), on);
}

void TestSettingsValues::numbers_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("text") << QVariant("12") << true << 12;
    QTest::newRow("negative") << QVariant("-1") << true << -1;
    QTest::newRow("not a number") << QVariant("abc") << false << 0;
    QTest::newRow("empty") << QVariant("") << false << 0;
    QTest::newRow("absent") << QVariant() << false << 0;
    // A fraction is refused as a whole, not cut down to 1.
    QTest::newRow("fraction") << QVariant("1.5") << false << 0;
}

void TestSettingsValues::numbers()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::optional<int> nRead = storedInt(stored);
    // Validity comes first because reading an empty optional is undefined; the value is compared
    // only when one is expected.
    QCOMPARE(bool(nRead), valid);
    if (valid)
        QCOMPARE(*nRead, value);
}

// The code in the second column selects which suffixes are accepted. For Word the match depends on
// letter case, so "DOCX" is refused, while code 7 takes it and returns it unchanged.
void TestSettingsValues::templates_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("createType");
    QTest::addColumn<QString>("suffix"); // empty: not restored
    QTest::newRow("word docx") << "t.docx" << 2 << "docx";
    QTest::newRow("word doc") << "t.doc" << 2 << "doc";
    QTest::newRow("word in capitals") << "t.DOCX" << 2 << "";
    QTest::newRow("excel for word") << "t.xlsx" << 2 << "";
    QTest::newRow("excel") << "t.xls" << 3 << "xls";
    QTest::newRow("powerpoint") << "t.pptx" << 4 << "pptx";
    QTest::newRow("pdf") << "t.pdf" << 5 << "pdf";
    QTest::newRow("text") << "t.txt" << 6 << "txt";
    QTest::newRow("other takes any") << "t.DOCX" << 7 << "DOCX";
    QTest::newRow("folders take none") << "t.txt" << 1 << "";
    QTest::newRow("deleted since") << "gone.txt" << 6 << "";
    // This name has a suffix that fits, but the test creates it as a folder, so existence alone is
    // not enough.
    QTest::newRow("a folder") << "dir.txt" << 6 << "";
    QTest::newRow("chinese name") << "模板 一.docx" << 2 << "docx";
}

void TestSettingsValues::templates()
{
    QFETCH(QString, file);
    QFETCH(int, createType);
    QFETCH(QString, suffix);
    QTemporaryDir dir;
    for (const QString &szName : {QStringLiteral("t.docx"), QStringLiteral("t.doc"), QStringLiteral("t.DOCX"),
                                  QStringLiteral("t.xlsx"), QStringLiteral("t.xls"), QStringLiteral("t.pptx"),
                                  QStringLiteral("t.pdf"), QStringLiteral("t.txt"), QStringLiteral("模板 一.docx")}) {
        // Empty files are enough here: the rows differ only in name, type code and whether a file
        // is there.
        QFile stFile(dir.filePath(szName));
        QVERIFY(stFile.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir("dir.txt"));
    const std::optional<QString> szRestored =
        restorableTemplateSuffix(dir.filePath(file), fromCode<EmCreateType>(createType));
    // A refused template comes back as an empty optional and is mapped to the empty text the rows
    // use for it.
    QCOMPARE(szRestored.value_or(QString()), suffix);
    // Even the type that takes any suffix restores nothing from an empty path.
    QVERIFY(!restorableTemplateSuffix(QString(), EmCreateType::Other));
}

void TestSettingsValues::marker()
{
    QTemporaryDir dir;
    const QString szSettings = dir.filePath("custom.ini");
    const QString szMarker = contextMenuMarkerPath(szSettings);
    QCOMPARE(szMarker, dir.path() + "/hide_context_menu");
    // Off: made empty, and made again when it went; on: gone.
    syncContextMenuMarker(szSettings, false);
    QVERIFY(QFile::exists(szMarker));
    QCOMPARE(QFileInfo(szMarker).size(), 0);
    syncContextMenuMarker(szSettings, false);
    QVERIFY(QFile::exists(szMarker));
    syncContextMenuMarker(szSettings, true);
    QVERIFY(!QFile::exists(szMarker));
    // Switching on again with the marker already gone must leave it gone.
    syncContextMenuMarker(szSettings, true);
    QVERIFY(!QFile::exists(szMarker));
    // Without a settings file nothing is touched.
    syncContextMenuMarker(QString(), false);
    // An empty settings path could resolve to the working directory, so that is where a stray
    // marker is looked for.
    QVERIFY(!QFile::exists(QDir::currentPath() + "/hide_context_menu"));
    // Nor through a data folder that is a link: neither made nor removed there.
    const QString szElsewhere = dir.filePath("elsewhere");
    QVERIFY(QDir().mkdir(szElsewhere));
    QVERIFY(QFile::link(szElsewhere, dir.filePath("linked")));
    const QString szLinkedSettings = dir.filePath("linked/custom.ini");
    syncContextMenuMarker(szLinkedSettings, false);
    // Looks in the real folder behind the link, where a marker written through the link would
    // land.
    QVERIFY(!QFile::exists(szElsewhere + "/hide_context_menu"));
    // Puts a marker there by hand, so that the call below has something it could wrongly remove.
    QFile stTheirs(szElsewhere + "/hide_context_menu");
    QVERIFY(stTheirs.open(QIODevice::WriteOnly));
    stTheirs.close();
    syncContextMenuMarker(szLinkedSettings, true);
    QVERIFY(QFile::exists(szElsewhere + "/hide_context_menu"));
}

QTEST_MAIN(TestSettingsValues)
#include "tst_settingsvalues.moc"
