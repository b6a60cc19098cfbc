/*
 * Starts the window once to get a genuine settings file, then for each row changes one key in a
 * copy of it, starts the window again and reads the value back. What is read is either a widget or
 * the parameter store, chosen by the row's probe. The kept copy makes rows independent of each
 * other although they share one home and one fixture. A value that can't be used should end up as
 * a default or within bounds, and a usable one should come through unchanged.
 */
#include "OperParamStore.h"
#include "SettingsValues.h"
#include "support/FormTestSupport.h"
#include "support/WindowFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

#include <memory>

// Values of the settings file changed by hand between two starts of the real
// window, read back one by one: out of range, not numbers, gone files, other
// scripts. One home serves every row: each starts from what the first start wrote.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void storedValues_data();
    void storedValues();

private:
    std::unique_ptr<CWindowFixture> m_fixture;
    QString m_szFirstSettings;
};

// Watching starts before the first window, so problems during its start are noticed too. The
// window is closed before the copy is made, so that the copy holds what a finished session leaves
// behind.
void TestSettingsFile::initTestCase()
{
    FormTest::watchForProblems();
    m_fixture = std::make_unique<CWindowFixture>();
    m_fixture->closeWindow();
    m_szFirstSettings = m_fixture->home() + QStringLiteral("/first-start.ini");
    QVERIFY(QFile::copy(m_fixture->settingsFile(), m_szFirstSettings));
}

void TestSettingsFile::cleanupTestCase()
{
    m_fixture.reset();
}

// A probe is either a plain word or a kind and a widget name joined by a colon. Words between
// double underscores stand for values known only at run time, such as the home folder or a box's
// upper bound.
void TestSettingsFile::storedValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");
    QTest::newRow("business type 9") << "lsetting" << "9" << "type" << "1";
    QTest::newRow("business type not a number") << "lsetting" << "abc" << "type" << "1";
    QTest::newRow("business type 6") << "lsetting" << "6" << "type" << "6";
    // With six items the valid indexes are 0 to 5: -1 and 6 fall just outside and give 0, while 5
    // is the last one kept.
    QTest::newRow("word case -1") << "namewordcase" << "-1" << "combo:comboBaseNameWordCaseSwitch" << "0";
    QTest::newRow("word case = item count") << "namewordcase" << "__count__" << "combo:comboBaseNameWordCaseSwitch"
                                            << "0";
    QTest::newRow("word case last item") << "namewordcase" << "__last__" << "combo:comboBaseNameWordCaseSwitch"
                                         << "__last__";
    // The two neighbouring codes select different buttons, so a shift by one in the mapping would
    // show.
    QTest::newRow("extension operation 3") << "extoperate" << "3" << "radio:radioExtNameCustom" << "1";
    QTest::newRow("extension operation 4") << "extoperate" << "4" << "radio:radioExtNameReplace" << "1";
    QTest::newRow("save mode 3") << "renamefilesaveastypeswitch" << "3" << "saveAs" << "0";
    QTest::newRow("save mode 1") << "renamefilesaveastypeswitch" << "1" << "saveAs" << "1";
    QTest::newRow("rule type 2") << "renamefileruletype" << "2" << "ruleType" << "0";
    QTest::newRow("empty extraction name") << "extractname" << "" << "text:editExtractOutputFileName"
                                           << "file name extraction";
    // The prefix is cut off before the key is written, so this row stores the plain key
    // enterrename. Both switch rows use the words true and false as a person would type them.
    QTest::newRow("switch by hand: true") << "checkless:enterrename" << "true" << "enterRename" << "1";
    QTest::newRow("switch by hand: false") << "autorename" << "false" << "autoRename" << "0";
    QTest::newRow("number not a number") << "numstart" << "x" << "spin:spinSeqNumStart" << "1";
    QTest::newRow("number clamped") << "numwidth" << "2000000000" << "spin:spinSeqNumDigit" << "__max__";
    // Nothing creates this file in the home folder, so the stored path must be dropped on loading.
    QTest::newRow("deleted rule file") << "renamefilerulefile0" << "__home__/gone.xlsx" << "ruleFile" << "";
    QTest::newRow("chinese folder") << "renamefilesavetodir" << "/tmp/中文 目录/下" << "saveTo" << "/tmp/中文 目录/下";
    // A relative folder comes back absolute, resolved against the current directory of the
    // process.
    QTest::newRow("relative folder") << "createoutdir" << "rel/dir" << "createDir" << "__cwd__/rel/dir";
}

void TestSettingsFile::storedValues()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    key.remove(QStringLiteral("checkless:"));
    // The fixture outlives the row, and its window may still be open from the row before.
    CWindowFixture &f = *m_fixture;
    // The settings the first start wrote, changed by hand, read by the next start.
    if (f.window())
        f.closeWindow();
    // QFile::copy refuses to overwrite, so the old file goes first. The window is closed by then
    // and can't write its own settings over the edited ones.
    QFile::remove(f.settingsFile());
    QVERIFY(QFile::copy(m_szFirstSettings, f.settingsFile()));
    // Items of the form's word-case combo, for the bounds of an index.
    const int nWordCases = 6;
    // "__count__" becomes 6, one past the end, and "__last__" becomes 5.
    stored.replace("__count__", QString::number(nWordCases)).replace("__last__", QString::number(nWordCases - 1));
    stored.replace("__home__", f.home());
    writeSettingsKeys(f.settingsFile(), {{key, stored}});
    f.openWindow();

    QString szActual;
    if (probe == "type") {
        szActual = QString::number(codeOf(operParamStore().businessType));
        // The stored type alone isn't enough; the page button that belongs to it must be checked
        // as well.
        QVERIFY(f.widget<QAbstractButton>(expected == "1" ? "btnPageFileRename" : "btnPageExtractDirName")->isChecked());
    } else if (probe.startsWith("combo:")) {
        // mid skips the prefix, six characters for "combo:" and "radio:", five for "text:" and
        // "spin:", and leaves the widget name.
        auto *lpCombo = f.widget<QComboBox>(probe.mid(6));
        // Ties the fixed item count to the real box: with another number of items the bounds rows
        // would no longer test the bounds.
        QCOMPARE(lpCombo->count(), nWordCases);
        szActual = QString::number(lpCombo->currentIndex());
    } else if (probe.startsWith("radio:")) {
        szActual = f.widget<QAbstractButton>(probe.mid(6))->isChecked() ? "1" : "0";
    } else if (probe.startsWith("text:")) {
        szActual = f.widget<QLineEdit>(probe.mid(5))->text();
    } else if (probe.startsWith("spin:")) {
        auto *lpSpin = f.widget<QSpinBox>(probe.mid(5));
        // The rule slots pull a loaded value back within the box's logical bounds.
        expected.replace("__max__", QString::number(lpSpin->property("max").toInt()));
        szActual = QString::number(lpSpin->value());
    } else if (probe == "saveAs") {
        szActual = QString::number(codeOf(renameFileParam().saveAsType));
    } else if (probe == "ruleType") {
        szActual = QString::number(codeOf(renameFileParam().ruleFileType));
    } else if (probe == "enterRename") {
        szActual = operParamStore().enterRename ? "1" : "0";
    } else if (probe == "autoRename") {
        szActual = operParamStore().autoRename ? "1" : "0";
    } else if (probe == "ruleFile") {
        // Only the rule file kept for the by-order rule type is looked at, the one the row's key
        // belongs to.
        szActual = renameFileParam().ruleFilePaths.value(EmRuleType::ByOrder);
    } else if (probe == "saveTo") {
        szActual = renameFileParam().saveToDir;
    } else if (probe == "createDir") {
        szActual = createFileParam().createDir;
        expected.replace("__cwd__", QDir::currentPath());
    }
    // Resolved with the same count as the stored value, so both sides of the last-item row become
    // 5; other expected texts pass through unchanged.
    expected.replace("__last__", QString::number(nWordCases - 1));
    QCOMPARE(szActual, expected);
}

VELMO_FORM_TEST_MAIN(TestSettingsFile)
#include "tst_settingsfile_gui.moc"
