/*
 * Runs the rename window end to end through real pointer clicks: pick a conversion, add files,
 * wait for the preview, start the run and compare the names on disk. One window serves every row
 * and is reset in between, with the rename table cleared. Clicks and background work finish later
 * than the calls that start them, so the steps wait for a visible state before going on. Each file
 * carries its old name as content, which lets the end of the test tell a rename from a lost or
 * overwritten file.
 */
#include "CPhraseScriptConverter.h"
#include "CWorkerProgress.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "support/ComboChoice.h"
#include "support/FormTestSupport.h"
#include "support/Shots.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"
#include "support/XInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

using namespace FileTableLayout;

// Simplified and traditional names on the real window, as a user gets them:
// the conversion chosen in its box by the pointer, files added, the preview
// read, the run started; names convert by phrase (头发 to 頭髮, not 頭發).
// Pictures go to build/screenshots/scriptconversion/ (or VELMO_SHOTS_DIR).
class TestScriptConversion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void previewThenRun_data();
    void previewThenRun();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    bool clickOn(QWidget *lpWidget);
    QStringList shownNewNames() const;

    std::unique_ptr<CWindowFixture> m_fixture;
};

void TestScriptConversion::initTestCase()
{
    // A text from prepare names what the machine lacks for a window test, and the whole class is
    // then skipped rather than failed.
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    // Set before the fixture is built, so the window already finds the rename type when it opens.
    operParamStore().businessType = BusinessRenameFile;
    m_fixture = std::make_unique<CWindowFixture>();
}

void TestScriptConversion::cleanupTestCase()
{
    m_fixture.reset();
}

void TestScriptConversion::init()
{
    // Problems collected up to this point stop the next row before it starts.
    QVERIFY2(FormTest::problems().isEmpty(), qPrintable(FormTest::problems().join('\n')));
    m_fixture->reset();
    WorkerTestSupport::resetTable(*operParamStore().table(BusinessRenameFile));
    // Where and how large the window itself chooses.
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

// Gives false for a hidden widget without clicking, as the pointer would otherwise hit whatever
// lies at that screen position.
bool TestScriptConversion::clickOn(QWidget *lpWidget)
{
    return lpWidget->isVisible() && XInput::click(lpWidget->mapToGlobal(lpWidget->rect().center()));
}

// Reads the names through the view's model and sorts them, so the comparison doesn't depend on the
// order in which files were listed.
QStringList TestScriptConversion::shownNewNames() const
{
    const QAbstractItemModel *lpProxy = window()->currentProxyModel();
    QStringList stNames;
    for (int i = 0; i < lpProxy->rowCount(); ++i)
        stNames.append(lpProxy->index(i, Rename::NewName).data().toString());
    stNames.sort();
    return stNames;
}

// The item is the position in the conversion box. The names include characters that a conversion
// one by one gets wrong: 干 becomes 乾 in 干杯, while 乾 stays as it is in 乾隆.
void TestScriptConversion::previewThenRun_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("简体转繁体") << 1 << QStringList{"头发.txt", "干杯的皇后.txt", "IMG_2024面条(1).jpg"}
                            << QStringList{"IMG_2024麪條(1).jpg", "乾杯的皇后.txt", "頭髮.txt"};
    QTest::newRow("繁体转简体") << 2 << QStringList{"頭髮.txt", "乾隆年間.txt", "IMG_2024麵條(1).jpg"}
                            << QStringList{"IMG_2024面条(1).jpg", "乾隆年间.txt", "头发.txt"};
}

void TestScriptConversion::previewThenRun()
{
    if (!CPhraseScriptConverter::instance().hasPhrases())
        QSKIP("no phrase dictionaries installed");
    QFETCH(int, item);
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    expected.sort();
    QTemporaryDir stDir;
    QStringList stPaths;
    for (const QString &szName : names) {
        // The old name as content marks the file: 頭髮.txt must later hold the text 头发.txt.
        QVERIFY(TestFiles::write(stDir.filePath(szName), szName.toUtf8()));
        stPaths.append(stDir.filePath(szName));
    }

    // The insert rule with nothing to insert leaves the name to the conversion.
    QVERIFY(clickOn(m_fixture->requiredWidget<QPushButton>("btnRenameSettingInsert")));
    QTRY_VERIFY(m_fixture->requiredWidget<QPushButton>("btnRenameSettingInsert")->isChecked());
    // Numbering, on when the window opens, goes off.
    auto *lpNumbering = m_fixture->requiredWidget<QCheckBox>("checkSeqNum");
    if (lpNumbering->isChecked()) {
        // A check box can be wider than the part that reacts to a click, so the click aims at the
        // centre of the indicator, as the style places it, and not at the centre of the widget.
        QStyleOptionButton stOption;
        stOption.initFrom(lpNumbering);
        const QRect stBox = lpNumbering->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &stOption, lpNumbering);
        QVERIFY(XInput::click(lpNumbering->mapToGlobal(stBox.center())));
    }
    QTRY_VERIFY(!lpNumbering->isChecked());
    QVERIFY(XInput::chooseItem(m_fixture->requiredWidget<QComboBox>("comboBaseNameSimTraSwitch"), item));
    // Queued before the click, because adding files may ask for the paths at once.
    m_fixture->pickerAnswers.enqueue(stPaths);
    QVERIFY(clickOn(m_fixture->requiredWidget<QPushButton>("btnAddFile")));
    // Rows can be there before parsing ends, so both are awaited before the new names are
    // compared.
    QTRY_COMPARE_WITH_TIMEOUT(window()->currentProxyModel()->rowCount(), names.size(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!window()->parseProgress()->isRunning(), 30000);
    QTRY_COMPARE(shownNewNames(), expected);
    // Taken before the run starts, while the table still shows the preview.
    const QImage stPreview = shownScreen(window()->frameGeometry());
    QVERIFY(!stPreview.isNull());
    QVERIFY(stPreview.save(QDir(shotsDir(QStringLiteral("scriptconversion")))
                               .filePath(QStringLiteral("preview-%1.png").arg(item))));

    QVERIFY(clickOn(m_fixture->requiredWidget<QPushButton>("btnStartOperation")));
    // Reads the folder anew on each call, which the repeated comparison below needs to see the
    // renames arrive.
    const auto filesOnDisk = [&]() {
        QStringList stNames = QDir(stDir.path()).entryList(QDir::Files);
        stNames.sort();
        return stNames;
    };
    QTRY_COMPARE_WITH_TIMEOUT(filesOnDisk(), expected, 30000);
    // The names can be right on disk before the run has reported its end; contents are read only
    // after it.
    QTRY_VERIFY_WITH_TIMEOUT(!window()->operationProgress()->isRunning(), 30000);
    const QStringList stOnDisk = filesOnDisk();
    // Each file holds its old name: every file renamed, none lost or written over.
    QStringList stContents;
    for (const QString &szName : stOnDisk)
        stContents.append(QString::fromUtf8(TestFiles::read(stDir.filePath(szName))));
    stContents.sort();
    names.sort();
    QCOMPARE(stContents, names);
}

QTEST_MAIN(TestScriptConversion)
#include "tst_scriptconversion_gui.moc"
