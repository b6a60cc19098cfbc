/*
 * Feeds made-up names and rule settings to computeNewName and its helpers and compares the
 * resulting names; the entries are built in memory, so no file has to exist. The rules are not an
 * argument of computeNewName: a test writes them into the shared record behind renameFileParam(),
 * and init() clears that record before each run so that settings do not leak into the next one.
 * Table tests carry their rules either as a function applied to the record or as code numbers that
 * fromCode turns into enums. The number, placement and case helpers are also called directly with
 * edge values.
 */
#include "ChineseConversions.h"
#include "FileInfo.h"
#include "NewName.h"
#include "OperParamStore.h"

#include <QRegExp>
#include <QtTest>
#include <functional>
#include <limits>

using RuleSetup = std::function<void(OperParam &)>;
// QtTest keeps table cells by meta type, so a column of rule functions needs this declaration for
// addColumn and QFETCH to compile.
Q_DECLARE_METATYPE(RuleSetup)

namespace {

// Puts every rule field of the record back to its start state.
void resetRules(OperParam &r)
{
    r.ruleFlags = RuleFlags();
    r.name = NamePartRules();
    r.ext = NamePartRules();
    r.numDateSource = EmDateSource::None;
    // These two come after the whole-struct assignments, which would otherwise overwrite them.
    // With kNoNumber as the current number a sequence begins at numStart instead of adding
    // numStep.
    r.name.numCurrent = kNoNumber;
    r.ext.numCurrent = kNoNumber;
    r.refDateTime = QDateTime();
}

// A record as the gathering worker builds it, name parts split as QFileInfo does.
FileInfo entry(const QString &szName, bool blDir = false)
{
    // importedName stays empty here; a test that needs it sets it on the returned record.
    FileInfo stInfo;
    stInfo.isDir = blDir;
    stInfo.fileName = szName;
    // Splits at the last dot: "report.final.pdf" gives "report.final" and "pdf", and a name
    // without a dot is all base. Folders are split the same way, so "photos.2020" arrives with the
    // suffix "2020" and the engine itself has to treat the name as one piece.
    const int nLastDot = szName.lastIndexOf(QLatin1Char('.'));
    stInfo.completeBaseName = nLastDot < 0 ? szName : szName.left(nLastDot);
    stInfo.suffix = nLastDot < 0 ? QString() : szName.mid(nLastDot + 1);
    // The two times differ in every part, so a date taken from the wrong field shows up in
    // dateFormats().
    stInfo.birthTime = QDateTime(QDate(2021, 7, 8), QTime(9, 10, 11));
    stInfo.lastModified = QDateTime(QDate(2022, 12, 31), QTime(23, 59, 58));
    return stInfo;
}

// The regular-expression form of the case rule, to compare the fast one with.
QString referenceCase(QString szText, bool blUpper)
{
    // Matches one whole word, with its first character in the first group. The match is never
    // empty, so the loop below moves forward each time.
    QRegExp stWord(QStringLiteral("\\b(\\w)(\\w*)\\b"));
    int nPos = 0;
    while ((nPos = stWord.indexIn(szText, nPos)) != -1) {
        const QString szFirst = blUpper ? stWord.cap(1).toUpper() : stWord.cap(1).toLower();
        szText.replace(nPos, 1, szFirst);
        // The first character may grow when its case changes, and the extra length must be skipped
        // too. For "ßa" the match is 2 long and ß becomes "SS", so the position moves by 2 + 2 - 1
        // = 3, the end of "SSa". Without the correction the rest of the word would be matched as a
        // new word.
        nPos += stWord.matchedLength() + szFirst.size() - 1;
    }
    return szText;
}

} // namespace

// QtTest finds the private slots through the meta-object and runs them in the order declared here.
// A slot whose name ends in _data fills the table for the slot of the same name without that
// ending, which then runs once per row. The name init is reserved by QtTest for the slot called
// before each test and each row.
class TestNewName : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rules_data();
    void rules();
    void numbering_data();
    void numbering();
    void fixedNumberKeepsSequence();
    void runningNumberNeverOverflows();
    void randomTexts_data();
    void randomTexts();
    void letters_data();
    void letters();
    void padding_data();
    void padding();
    void placement_data();
    void placement();
    void caseModes_data();
    void caseModes();
    void caseMatchesRegExp();
    void dateFormats();
};

void TestNewName::init()
{
    // The business type selects the current record of the store, and for this type it is the one
    // renameFileParam() returns. Both lines must therefore name the same kind of work, or the
    // tests would set rules that computeNewName does not read.
    operParamStore().businessType = BusinessRenameFile;
    resetRules(renameFileParam());
}

// Each row holds a name, a function that sets rules on the freshly cleared record, and the three
// expected results. Fields a row does not set keep their defaults.
void TestNewName::rules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isDir");
    QTest::addColumn<RuleSetup>("setup");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("newBase");
    QTest::addColumn<QString>("newExt");

    const RuleSetup none = [](OperParam &) {};
    // The whole folder name counts as base, dots included, and the new suffix is empty although
    // the entry was split at the dot.
    QTest::newRow("folder keeps dotted name") << "photos.2020" << true << none << "photos.2020" << "photos.2020" << "";
    QTest::newRow("file without rules") << "report.final.pdf" << false << none << "report.final.pdf" << "report.final" << "pdf";
    QTest::newRow("insert at start") << "abc.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::Insert; r.name.posMode = EmPosMode::Start;
        r.name.insertText = "X"; })
        << "Xabc.txt" << "Xabc" << "txt";
    QTest::newRow("insert at end") << "abc.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::Insert; r.name.posMode = EmPosMode::End;
        r.name.insertText = "X"; })
        << "abcX.txt" << "abcX" << "txt";
    // Index 9 lies past the 3 characters, so the text goes to the end. A plain QString insert at
    // that position would first fill the gap with spaces.
    QTest::newRow("insert at index past end") << "abc.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::Insert;
        r.name.posMode = EmPosMode::AtIndex; r.name.posIndex = 9; r.name.insertText = "X"; })
        << "abcX.txt" << "abcX" << "txt";
    // The index counts the characters before the insertion: 1 puts X between a and bc.
    QTest::newRow("insert at index") << "abc.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::Insert;
        r.name.posMode = EmPosMode::AtIndex; r.name.posIndex = 1; r.name.insertText = "X"; })
        << "aXbc.txt" << "aXbc" << "txt";
    QTest::newRow("new whole name") << "abc.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::NewText; r.name.newText = "新"; })
        << "新.txt" << "新" << "txt";
    QTest::newRow("replace is case-sensitive") << "aAa.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::FindReplace; r.name.findText = "a";
        r.name.newText = "bb"; })
        << "bbAbb.txt" << "bbAbb" << "txt";
    // findText is left unset. A plain QString replace with an empty search text would put x around
    // every letter, so the engine has to skip this case.
    QTest::newRow("replace empty text changes nothing") << "abc.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::FindReplace; r.name.newText = "x"; })
        << "abc.txt" << "abc" << "txt";
    // posIndex characters are kept on the chosen side before deletion begins: from the start, a is
    // kept and bc goes.
    QTest::newRow("delete from start") << "abcdef.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::DeleteByPosition;
        r.name.posMode = EmPosMode::Start; r.name.posIndex = 1; r.name.count = 2; })
        << "adef.txt" << "adef" << "txt";
    // Counted from the end, f is kept and the two characters before it, de, are deleted.
    QTest::newRow("delete from end") << "abcdef.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::DeleteByPosition;
        r.name.posMode = EmPosMode::End; r.name.posIndex = 1; r.name.count = 2; })
        << "abcf.txt" << "abcf" << "txt";
    // With the largest int as count, adding it to the index 4 would overflow, so the range has to
    // be limited by what is left of the name: only ef goes.
    QTest::newRow("delete runs past end") << "abcdef.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::DeleteByPosition;
        r.name.posMode = EmPosMode::Start; r.name.posIndex = 4;
        r.name.count = std::numeric_limits<int>::max(); })
        << "abcd.txt" << "abcd" << "txt";
    // The index skips more characters than the base has, so nothing is left to delete, and the
    // count is not applied to the near end instead.
    QTest::newRow("delete index past end") << "abc.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::DeleteByPosition;
        r.name.posMode = EmPosMode::End; r.name.posIndex = 7; r.name.count = 2; })
        << "abc.txt" << "abc" << "txt";
    // An empty base is accepted as long as an extension remains, because ".txt" is still a usable
    // name.
    QTest::newRow("delete whole base keeps dot") << "ab.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::DeleteByPosition;
        r.name.posMode = EmPosMode::Start; r.name.count = 5; })
        << ".txt" << "" << "txt";
    // A folder has no extension to fall back on, so the same rule would leave an empty name. The
    // old base is put back instead.
    QTest::newRow("delete whole base of folder restores it") << "ab" << true << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::DeleteByPosition;
        r.name.posMode = EmPosMode::Start; r.name.count = 5; })
        << "ab" << "ab" << "";
    QTest::newRow("remove text") << "a-b-c.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::DeleteText; r.name.findText = "-"; })
        << "abc.txt" << "abc" << "txt";
    // The pattern is in QRegExp syntax, where four hex digits may follow \x. Each match is
    // removed, here 第 and 集, not just the first one.
    QTest::newRow("remove pattern") << "第1集abc.mp4" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::DeletePattern;
        r.name.findText = "[\\x4e00-\\x9fa5]"; })
        << "1abc.mp4" << "1abc" << "mp4";
    // The new base is the importedName that rules() puts on the entry, and the extension stays as
    // it was.
    QTest::newRow("imported name") << "old.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::Imported; })
        << "imported.txt" << "imported" << "txt";
    // Text options work without any rule flag, since ruleFlags stays empty here. The separator may
    // be longer than one character and is kept between the parts.
    QTest::newRow("swap two parts") << "A--B.txt" << false << RuleSetup([](OperParam &r) {
        r.name.options = EmTextOption::Swap; r.name.separator = "--"; })
        << "B--A.txt" << "B--A" << "txt";
    // Only the first separator splits the name: a moves behind the rest, and b-c keeps its order.
    // A full reversal would give c-b-a.
    QTest::newRow("swap three parts") << "a-b-c.txt" << false << RuleSetup([](OperParam &r) {
        r.name.options = EmTextOption::Swap; r.name.separator = "-"; })
        << "b-c-a.txt" << "b-c-a" << "txt";
    QTest::newRow("pinyin") << "IMG_中文.jpg" << false << RuleSetup([](OperParam &r) {
        r.name.options = EmTextOption::Chinese; r.name.chineseMode = EmChineseMode::Pinyin; })
        << "IMG_zhongwen.jpg" << "IMG_zhongwen" << "jpg";
    // The conversion yields xing for 行, although the word for bank is read yinhang; the expected
    // text fixes this reading.
    QTest::newRow("pinyin of extension") << "a.银行" << false << RuleSetup([](OperParam &r) {
        r.ext.options = EmTextOption::Chinese; r.ext.chineseMode = EmChineseMode::Pinyin; })
        << "a.yinxing" << "a" << "yinxing";
    // The final dot is gone from the result, whereas the row "dir . " below keeps its dot when no
    // option is set. Both runs in rules() have to agree on this, with the ready-made pinyin of the
    // full folder name and without it.
    QTest::newRow("pinyin of a folder ending in a dot") << "中." << true << RuleSetup([](OperParam &r) {
        r.name.options = EmTextOption::Chinese; r.name.chineseMode = EmChineseMode::Pinyin; })
        << "zhong" << "zhong" << "";
    // The inserted 文 is converted as well, which shows that pinyin works on the output of the name
    // rule and not on the original name.
    QTest::newRow("pinyin after the name rule") << "中.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule; r.name.ruleKind = EmRuleKind::Insert; r.name.posMode = EmPosMode::End;
        r.name.insertText = "文"; r.name.options = EmTextOption::Chinese; r.name.chineseMode = EmChineseMode::Pinyin; })
        << "zhongwen.txt" << "zhongwen" << "txt";
    // Fixes the order of the steps: 中国 becomes zhongguo, the number 1 adds the letter a, and upper
    // case comes last. If case ran before numbering, the result would end in a small a.
    QTest::newRow("pinyin then number then case") << "中国.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameNumbering; r.name.numType = EmNumType::Letters;
        r.name.numPlacement = EmNumPlacement::Add; r.name.numPos = EmNumPos::After; r.name.numStart = 1;
        r.name.options = EmTextOption::Chinese | EmTextOption::Case; r.name.chineseMode = EmChineseMode::Pinyin;
        r.name.caseMode = EmCaseMode::AllUpper; })
        << "ZHONGGUOA.txt" << "ZHONGGUOA" << "txt";
    // Blanks are removed from the end of the finished name only, so the one before the dot stays.
    QTest::newRow("extension trailing blank") << "name .txt " << false << none << "name .txt" << "name " << "txt";
    QTest::newRow("base trailing blank without extension") << "name  " << false << none << "name" << "name" << "";
    QTest::newRow("trailing tab kept") << "name\t" << false << none << "name\t" << "name\t" << "";
    // A tab alone at the end stays, as in the row above, but once a blank follows it both are
    // removed.
    QTest::newRow("trailing tab then blank removed") << "name\t " << false << none << "name" << "name" << "";
    QTest::newRow("folder trailing blanks") << "dir . " << true << none << "dir ." << "dir ." << "";
    // Trimming would leave nothing, so the folder keeps its name as it was.
    QTest::newRow("blank-only folder keeps name") << "   " << true << none << "   " << "   " << "";
    QTest::newRow("new extension") << "a.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::ExtRule; r.ext.ruleKind = EmRuleKind::NewText; r.ext.newText = "md"; })
        << "a.md" << "a" << "md";
    // The entry does carry an imported name in rules(), yet the extension must not take it: this
    // kind is meaningful for the base only.
    QTest::newRow("extension rule kind 9 does nothing") << "a.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::ExtRule; r.ext.ruleKind = EmRuleKind::Imported; })
        << "a.txt" << "a" << "txt";
    // Both new texts are empty, so neither part is left. The old base returns, without a dot
    // because the extension stays empty.
    QTest::newRow("emptied extension restores base") << "a.txt" << false << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::NameRule | EmRuleFlag::ExtRule; r.name.ruleKind = EmRuleKind::NewText;
        r.ext.ruleKind = EmRuleKind::NewText; })
        << "a" << "a" << "";
    // Sets a new text, a number and a case change for the extension at once; none of them may
    // touch the x in a folder name.
    QTest::newRow("folder ignores extension rules") << "d.x" << true << RuleSetup([](OperParam &r) {
        r.ruleFlags = EmRuleFlag::ExtRule | EmRuleFlag::ExtNumbering; r.ext.ruleKind = EmRuleKind::NewText;
        r.ext.newText = "y"; r.ext.numType = EmNumType::Decimal; r.ext.numPlacement = EmNumPlacement::Add;
        r.ext.numPos = EmNumPos::Before; r.ext.options = EmTextOption::Case; r.ext.caseMode = EmCaseMode::AllUpper; })
        << "d.x" << "d.x" << "";
    QTest::newRow("case of name and extension") << "hello world.TXT" << false << RuleSetup([](OperParam &r) {
        r.name.options = EmTextOption::Case; r.name.caseMode = EmCaseMode::WordsUpper;
        r.ext.options = EmTextOption::Case; r.ext.caseMode = EmCaseMode::AllLower; })
        << "Hello World.txt" << "Hello World" << "txt";
}

void TestNewName::rules()
{
    QFETCH(QString, name);
    QFETCH(bool, isDir);
    QFETCH(RuleSetup, setup);
    QFETCH(QString, newName);
    QFETCH(QString, newBase);
    QFETCH(QString, newExt);

    // init() has just cleared the record, so the row's function starts from the defaults.
    setup(renameFileParam());
    FileInfo stInfo = entry(name, isDir);
    stInfo.importedName = QStringLiteral("imported");
    const NewNameResult stNew = computeNewName(stInfo);
    QCOMPARE(stNew.name, newName);
    QCOMPARE(stNew.baseName, newBase);
    QCOMPARE(stNew.suffix, newExt);
    // The pinyin of the unchanged name, when the caller has it, gives the same result.
    stInfo.importedName = QStringLiteral("imported");
    NewNameHints stHints;
    // The hint records which text its pinyin belongs to: the full name for a folder, the base for
    // a file. Where a rule has changed the text first, as when 文 is added to 中, the pinyin of 中 no
    // longer fits and the result must still be zhongwen.
    stHints.pinyinOf = isDir ? stInfo.fileName : stInfo.completeBaseName;
    stHints.pinyin = convertToPinyin(stHints.pinyinOf, false);
    QCOMPARE(computeNewName(stInfo, stHints).name, newName);
}

// Type 1 is decimal and 2 letters; placement 1 adds the number and 2 replaces the base; position 1
// is before, 2 after and 3 at the index. The expected list holds the names of successive entries,
// not alternatives.
void TestNewName::numbering_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("index");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("decimal padded") << "abc" << 1 << 1 << 1 << 0 << qint64(1) << qint64(1) << 3
                                    << QStringList{"001abc", "002abc", "003abc"};
    // The sign does not count towards the width: -5 gets three digits and becomes -005, and adding
    // the step gives -004.
    QTest::newRow("negative padded") << "abc" << 1 << 1 << 1 << 0 << qint64(-5) << qint64(1) << 3
                                     << QStringList{"-005abc", "-004abc"};
    // The running numbers are 1, 26 and 51. After z at 26 the letters go on with aa at 27, so 51
    // is ay. The empty name shows the number text by itself.
    QTest::newRow("letters") << "" << 2 << 1 << 2 << 0 << qint64(1) << qint64(25) << 0
                             << QStringList{"a", "z", "ay"};
    QTest::newRow("replaces name") << "abc.txt" << 1 << 2 << 1 << 0 << qint64(7) << qint64(1) << 2
                                   << QStringList{"07.txt", "08.txt"};
    // Index 3 is cut to the length 2, so the number lands at the end.
    QTest::newRow("index limited to length") << "ab" << 1 << 1 << 3 << 3 << qint64(1) << qint64(1) << 0
                                             << QStringList{"ab1"};
    // Letters have no zero, so the number 0 continues below a as -a, and -1 follows as -b.
    QTest::newRow("letters below one") << "x" << 2 << 1 << 2 << 0 << qint64(0) << qint64(-1) << 0
                                       << QStringList{"x-a", "x-b"};
}

void TestNewName::numbering()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, placement);
    QFETCH(int, position);
    QFETCH(int, index);
    QFETCH(qint64, start);
    QFETCH(qint64, step);
    QFETCH(int, width);
    QFETCH(QStringList, expected);

    OperParam &r = renameFileParam();
    r.ruleFlags = EmRuleFlag::NameNumbering;
    r.name.numType = fromCode<EmNumType>(type);
    r.name.numPlacement = fromCode<EmNumPlacement>(placement);
    r.name.numPos = fromCode<EmNumPos>(position);
    r.name.numIndex = index;
    r.name.numStart = start;
    r.name.numStep = step;
    r.name.numWidth = width;
    for (const QString &szExpected : expected) {
        const NewNameResult stNew = computeNewName(entry(name));
        QCOMPARE(stNew.name, szExpected);
        QVERIFY(stNew.nameNumberUsed);
        QVERIFY(!stNew.suffixNumberUsed);
        // computeNewName reports the number it used and the caller has to store it. Without this
        // line each round would start again at numStart.
        r.name.numCurrent = stNew.nameNumber;
    }
}

void TestNewName::fixedNumberKeepsSequence()
{
    OperParam &r = renameFileParam();
    r.ruleFlags = EmRuleFlag::NameNumbering | EmRuleFlag::ExtNumbering;
    r.name.numType = r.ext.numType = EmNumType::Decimal;
    r.name.numPlacement = r.ext.numPlacement = EmNumPlacement::Add;
    r.name.numPos = r.ext.numPos = EmNumPos::After;
    r.name.numStart = r.ext.numStart = 1;
    r.name.numStep = r.ext.numStep = 1;
    // The last number given was 4, so without the hint the base would get 5.
    r.name.numCurrent = 4;
    NewNameHints stHints;
    stHints.fixedNameNumber = 42;
    const NewNameResult stNew = computeNewName(entry("a.b"), stHints);
    QCOMPARE(stNew.name, QStringLiteral("a42.b1"));
    // The fixed 42 is not part of the sequence. The flag tells the caller to leave its current
    // number at 4, while the extension still takes its first number, 1.
    QVERIFY(!stNew.nameNumberUsed);
    QVERIFY(stNew.suffixNumberUsed);
    QCOMPARE(stNew.suffixNumber, qint64(1));
}

void TestNewName::runningNumberNeverOverflows()
{
    OperParam &r = renameFileParam();
    r.ruleFlags = EmRuleFlag::NameNumbering;
    r.name.numType = EmNumType::Decimal;
    r.name.numPlacement = EmNumPlacement::Replace;
    // The step would carry the sum far past the largest qint64, which is undefined behaviour in
    // C++. The number has to stop at the limit instead.
    r.name.numStep = std::numeric_limits<qint64>::max();
    r.name.numCurrent = std::numeric_limits<qint64>::max() - 1;
    QCOMPARE(computeNewName(entry("a")).name, QString::number(std::numeric_limits<qint64>::max()));
    r.name.numStep = std::numeric_limits<qint64>::min();
    r.name.numCurrent = -2;
    // Going below the smallest value must not end on kNoNumber, because a caller that stored it
    // would make the sequence start over.
    QVERIFY(computeNewName(entry("a")).nameNumber != kNoNumber);
    r.name.numType = EmNumType::Letters;
    // The letter form of such an extreme number still needs its minus sign.
    QVERIFY(computeNewName(entry("a")).name.startsWith(QLatin1Char('-')));
}

// Random type 1 mixes letters and digits, 2 gives digits and 3 letters. For random text the width
// is the exact length, not a minimum.
void TestNewName::randomTexts_data()
{
    QTest::addColumn<int>("randomType");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("allowed");

    QTest::newRow("digits") << 2 << 8 << 8 << "[0-9]*";
    QTest::newRow("letters") << 3 << 8 << 8 << "[A-Za-z]*";
    QTest::newRow("mixed") << 1 << 12 << 12 << "[A-Za-z0-9]*";
    QTest::newRow("zero width") << 1 << 0 << 0 << "";
    // The width is cut to kMaxNumberWidth, so a careless setting cannot ask for a name of nearly a
    // billion characters.
    QTest::newRow("huge width capped") << 2 << 999999999 << kMaxNumberWidth << "[0-9]*";
}

void TestNewName::randomTexts()
{
    QFETCH(int, randomType);
    QFETCH(int, width);
    QFETCH(int, length);
    QFETCH(QString, allowed);

    OperParam &r = renameFileParam();
    r.ruleFlags = EmRuleFlag::NameNumbering;
    r.name.numType = EmNumType::Random;
    r.name.numRandomType = fromCode<EmRandomType>(randomType);
    r.name.numWidth = width;
    r.name.numPlacement = EmNumPlacement::Replace;
    const NewNameResult stNew = computeNewName(entry("a.txt"));
    // Random text takes nothing from the running sequence, so the caller has no number to store.
    QVERIFY(!stNew.nameNumberUsed);
    const QString &szName = stNew.name;
    QVERIFY(szName.endsWith(QLatin1String(".txt")));
    const QString szRandom = szName.chopped(4);
    // The patterns in the table end in a star and would accept a text of the wrong length, even an
    // empty one, so the length is checked separately.
    QCOMPARE(szRandom.size(), length);
    QVERIFY2(QRegExp(allowed).exactMatch(szRandom), qPrintable(szRandom));
}

void TestNewName::letters_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("letters");

    // These are positions counted from 1, and the loop subtracts 1 because numberToLetters counts
    // from 0: 0 is a, 25 is z, 26 is aa and 702 is aaa.
    const qint64 numbers[] = {1, 2, 26, 27, 28, 52, 53, 702, 703};
    const char *const letters[] = {"a", "b", "z", "aa", "ab", "az", "ba", "zz", "aaa"};
    // The bound has to match the length of both arrays.
    for (int i = 0; i < 9; ++i)
        QTest::newRow(letters[i]) << numbers[i] - 1 << letters[i];
    // Negative numbers are counted from 1 by their size, so -1 is -a, just as 0 is a, and -27 is
    // -aa.
    QTest::newRow("minus one") << qint64(-1) << "-a";
    QTest::newRow("minus twenty-seven") << qint64(-27) << "-aa";
    // The largest value, counted from 0, is position 2^63, and the smallest has the size 2^63, so
    // both end in the same letters. Neither 2^63 nor the negated smallest value fits in a qint64,
    // so the code cannot simply add 1 or flip the sign.
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "crpxnlskvljfhh";
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-crpxnlskvljfhh";
}

void TestNewName::letters()
{
    QFETCH(qint64, number);
    QFETCH(QString, letters);
    QCOMPARE(numberToLetters(number), letters);
}

void TestNewName::padding_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    QTest::newRow("short") << qint64(7) << 1 << 3 << "007";
    QTest::newRow("long enough") << qint64(12345) << 1 << 3 << "12345";
    QTest::newRow("negative counts digits") << qint64(-7) << 1 << 3 << "-007";
    QTest::newRow("negative long enough") << qint64(-123) << 1 << 3 << "-123";
    // Sequence numbers count from 1, so 2 is b here, while numberToLetters(1) gives the same
    // letter.
    QTest::newRow("letters padded with zeros") << qint64(2) << 2 << 3 << "00b";
    QTest::newRow("zero width") << qint64(5) << 1 << 0 << "5";
    // A width of zero or less means no padding.
    QTest::newRow("negative width") << qint64(5) << 1 << -4 << "5";
    // An unknown type yields no text of its own, and padding then fills the width with zeros.
    QTest::newRow("unknown type") << qint64(5) << 9 << 2 << "00";
    QTest::newRow("smallest number") << std::numeric_limits<qint64>::min() << 1 << 3 << "-9223372036854775808";
}

void TestNewName::padding()
{
    QFETCH(qint64, number);
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(QString, expected);
    // With an empty base and the text added before it, the result is the padded number alone.
    QCOMPARE(formatSequenceNumber(QString(), number, EmNumPlacement::Add, fromCode<EmNumType>(type), EmNumPos::Before,
                                  width, 0),
             expected);
}

void TestNewName::placement_data()
{
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    QTest::newRow("before") << 1 << 1 << 0 << "#abc";
    QTest::newRow("after") << 1 << 2 << 0 << "abc#";
    QTest::newRow("at index") << 1 << 3 << 2 << "ab#c";
    QTest::newRow("index past end") << 1 << 3 << 99 << "abc#";
    // A negative index drops the text and leaves the base alone, unlike an index past the end,
    // which is cut to the length.
    QTest::newRow("negative index") << 1 << 3 << -1 << "abc";
    QTest::newRow("unknown position") << 1 << 7 << 0 << "abc";
    QTest::newRow("replace") << 2 << 1 << 0 << "#";
    // Code numbers may come from outside the enum range; such a placement returns the base
    // unchanged.
    QTest::newRow("unknown placement") << 0 << 1 << 0 << "abc";
}

void TestNewName::placement()
{
    QFETCH(int, placement);
    QFETCH(int, position);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(placeText(QStringLiteral("abc"), QStringLiteral("#"), fromCode<EmNumPlacement>(placement),
                       fromCode<EmNumPos>(position), index), expected);
}

void TestNewName::caseModes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");

    // Words follow the rules of \w: a hyphen separates words, but an underscore does not, so bar
    // stays small. In 2nd the first character is a digit, and the n after it is left alone.
    QTest::newRow("words upper") << "hello world-foo_bar 2nd" << 1 << "Hello World-Foo_bar 2nd";
    // Only the first letter of each word changes; the others keep their case.
    QTest::newRow("words lower") << "HELLO World" << 3 << "hELLO world";
    QTest::newRow("name upper") << "abc def" << 2 << "Abc def";
    QTest::newRow("name upper after digit") << "1abc" << 2 << "1abc";
    // This mode changes a first letter from a to z only, whereas the all-upper mode below also
    // turns ä into Ä.
    QTest::newRow("name upper non-ASCII") << "éa" << 2 << "éa";
    QTest::newRow("name lower") << "ABC" << 4 << "aBC";
    QTest::newRow("all lower") << "AbC Ä" << 5 << "abc ä";
    QTest::newRow("all upper") << "AbC ä" << 6 << "ABC Ä";
    QTest::newRow("none") << "aBc" << 0 << "aBc";
    QTest::newRow("unknown") << "aBc" << 9 << "aBc";
    QTest::newRow("empty") << "" << 1 << "";
}

void TestNewName::caseModes()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QCOMPARE(convertCase(text, fromCode<EmCaseMode>(mode)), expected);
}

void TestNewName::caseMatchesRegExp()
{
    // Every kind of unit that \w and \b treat differently: marks, digits, CJK, surrogates.
    const QString szUnits = QStringLiteral("aZ09_ -.\t\u00e9\u0301\u4e2d\u00df\u0130\u01c5")
                            + QString::fromUcs4(U"\U0001D400");
    // The fixed seed gives the same texts in each run, so a mismatch can be repeated.
    QRandomGenerator stRandom(7);
    for (int nRound = 0; nRound < 2000; ++nRound) {
        QString szText;
        const int nLength = int(stRandom.bounded(12));
        // Draws single UTF-16 units, so the halves of the surrogate pair also turn up alone or in
        // the wrong order. A length of 0 is possible too.
        for (int i = 0; i < nLength; ++i)
            szText += szUnits.at(int(stRandom.bounded(szUnits.size())));
        QCOMPARE(convertCase(szText, EmCaseMode::WordsUpper), referenceCase(szText, true));
        QCOMPARE(convertCase(szText, EmCaseMode::WordsLower), referenceCase(szText, false));
    }
}

void TestNewName::dateFormats()
{
    OperParam &r = renameFileParam();
    r.ruleFlags = EmRuleFlag::NameNumbering;
    r.name.numType = EmNumType::Date;
    r.name.numPlacement = EmNumPlacement::Add;
    r.name.numPos = EmNumPos::After;
    r.refDateTime = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    r.numDateSource = EmDateSource::Reference;
    // The format is an index into the list of date formats. This one writes the time with
    // apostrophes, since Windows does not allow a colon in file names.
    r.name.numDateFormat = 3;
    QCOMPARE(computeNewName(entry("a.txt")).name, QStringLiteral("a2024-03-05 14'07'09.txt"));

    // The position in the list is the format index. If kDateFormatCount grows, the new places are
    // null pointers until a text is added here.
    const char *const expected[kDateFormatCount] = {
        "2021-07-08", "2021年7月8日", "20210708", "2021-07-08 09'10'11", "2021-07-08-09-10-11",
        "2021年07月08日 09时10分11秒", "20210708091011"};
    r.name.numPlacement = EmNumPlacement::Replace;
    // Reads the birthTime set by entry(). Its single-digit month and day tell the unpadded format
    // 1 from the padded format 5.
    r.numDateSource = EmDateSource::Created;
    for (int i = 0; i < kDateFormatCount; ++i) {
        r.name.numDateFormat = i;
        QCOMPARE(computeNewName(entry("a.txt")).name, QString::fromUtf8(expected[i]) + QLatin1String(".txt"));
    }
    r.numDateSource = EmDateSource::Modified;
    r.name.numDateFormat = 2;
    QCOMPARE(computeNewName(entry("a.txt")).name, QStringLiteral("20221231.txt"));
    // Without a date source there is no text, and since the number replaces the base, only the
    // extension is left.
    r.numDateSource = EmDateSource::None;
    QCOMPARE(computeNewName(entry("a.txt")).name, QStringLiteral(".txt"));
    r.numDateSource = EmDateSource::Reference;
    // Index 7 is past the seven formats above, which run from 0 to 6, and also yields an empty
    // text.
    r.name.numDateFormat = 7;
    QCOMPARE(computeNewName(entry("a.txt")).name, QStringLiteral(".txt"));
}

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestNewName)
#include "tst_newname.moc"
