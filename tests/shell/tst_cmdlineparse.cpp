/*
 * Checks the parser of /key=value items, the regular expression runner and the formatText helper
 * through tables of input and expected text. Parsed items are mostly compared through toString,
 * whose sorted and quoted form shows the whole table at once, and single values through get. Wide
 * strings are turned into QString before comparing. Several tests start from stale content, in the
 * parser or in an output variable, to show what a call clears and what it leaves alone.
 */
#include "CCmdLineParse.h"
#include "CRegEx.h"

#include <QtTest>

namespace {
QString q(const std::wstring &s)
{
    return QString::fromStdWString(s);
}

// Joins the cells of each row with a bar, so an unmatched group shows as nothing between two bars:
// "y||y" is three cells, the middle one empty.
QStringList rowTexts(const std::vector<CWideRegEx::Row> &rows)
{
    QStringList list;
    for (const auto &row : rows) {
        QStringList cells;
        for (const auto &cell : row)
            cells << q(cell);
        list << cells.join(QLatin1Char('|'));
    }
    return list;
}
}

// Items written /key=value: parsing, lookups, additions and the written form;
// the expression runner beneath it.
class TestCmdLineParse : public QObject
{
    Q_OBJECT

private slots:
    void formatText_data();
    void formatText();
    void parse_data();
    void parse();
    void parseFailures_data();
    void parseFailures();
    void getIsCaseBlindAndUnquotes();
    void setKeepsCaseAndToStringSorts();
    void constructorsJoinArguments();
    void fetchAll_data();
    void fetchAll();
    void badExpressionIsReported();
};

void TestCmdLineParse::formatText_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << "Err:%s!" << "x" << "Err:x!";
    QTest::newRow("percent in argument") << "a %s b" << "%s %n %d" << "a %s %n %d b";
    // Only the first conversion takes the argument; later ones, even %n, stay as plain text and
    // read nothing.
    QTest::newRow("second conversion literal") << "%s and %s %n" << "1" << "1 and %s %n";
    QTest::newRow("escaped percent") << "100%% %s" << "ok" << "100% ok";
    QTest::newRow("no conversion") << "plain" << "x" << "plain";
    QTest::newRow("trailing percent") << "50%" << "x" << "50%";
}

void TestCmdLineParse::formatText()
{
    QFETCH(QString, format);
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    // The leading :: is needed: inside this slot the plain name means the slot itself, not the
    // function under test.
    QCOMPARE(q(::formatText(format.toStdWString(), argument.toStdWString())), expected);
    QCOMPARE(q(::formatText(L"n=%d%%", -42)), QStringLiteral("n=-42%"));
}

void TestCmdLineParse::parse_data()
{
    // The table read back through its written form: keys sorted, values quoted.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("written");
    QTest::newRow("three kinds") << R"(/Ver=1 /path="C:\a b\c" /empty=)" << R"(/empty="" /path="C:\a b\c" /ver="1")";
    // The value must follow the equals sign directly. A blank there gives an empty value, and the
    // 2 is dropped as text outside an item.
    QTest::newRow("blank before equals, none after") << "/b = 2" << R"(/b="")";
    // The key runs to the last equals sign: "/k=v" is the key and "w" the value.
    QTest::newRow("two equals signs") << "/k=v=w" << R"(/k=v="w")";
    QTest::newRow("later key replaces") << "/a=1 /A=2" << R"(/a="2")";
    // Ä and Ö keep their case, so their key also sorts after /zz: Ä is U+00C4, z is U+007A.
    QTest::newRow("only A-Z lowered") << "/ÄÖ=1 /Zz=2" << R"(/zz="2" /ÄÖ="1")";
    QTest::newRow("garbage around items") << "x /a=1 y" << R"(/a="1")";
    // A quoted value ends at the nearest closing quote; taking the longest run would swallow /b
    // into the value of /a.
    QTest::newRow("shortest quoted run") << R"(/a="x" /b="y")" << R"(/a="x" /b="y")";
}

void TestCmdLineParse::parse()
{
    QFETCH(QString, line);
    QFETCH(QString, written);
    CCmdLineParse parser;
    QVERIFY(parser.parse(line.toStdWString().c_str()));
    std::wstring strText;
    parser.toString(strText);
    QCOMPARE(q(strText), written);
}

void TestCmdLineParse::parseFailures_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << QString();
    QTest::newRow("no slash item") << "a=1 b=2";
    QTest::newRow("slash without equals") << "/a /b";
}

void TestCmdLineParse::parseFailures()
{
    QFETCH(QString, line);
    CCmdLineParse parser;
    QVERIFY(parser.parse(L"/old=1"));
    QVERIFY(!parser.parse(line.toStdWString().c_str()));
    QCOMPARE(q(parser.errorText()), "Err:无法解析命令行参数\n" + line);
    std::wstring strValue = L"untouched";
    // The failed parse has emptied the table, so the item from the earlier success is gone, and a
    // failed get leaves the caller's string as it was.
    QVERIFY(!parser.get(L"/old", strValue));
    QCOMPARE(q(strValue), QStringLiteral("untouched"));
    // A later success does not clear the reason of the failure.
    QVERIFY(parser.parse(L"/a=1"));
    QCOMPARE(q(parser.errorText()), "Err:无法解析命令行参数\n" + line);
}

void TestCmdLineParse::getIsCaseBlindAndUnquotes()
{
    CCmdLineParse parser;
    // Blanks just inside the quotes are trimmed, and a value of nothing but quotes becomes empty.
    // The blank inside the path stays.
    QVERIFY(parser.parse(LR"(/Name=" spaced value " /quotes="""" /path="C:\a b")"));
    std::wstring strValue;
    QVERIFY(parser.get(L"/Path", strValue));
    QCOMPARE(q(strValue), QStringLiteral("C:\\a b"));
    QVERIFY(parser.get(L"/NAME", strValue));
    QCOMPARE(q(strValue), QStringLiteral("spaced value"));
    QVERIFY(parser.get(L"/quotes", strValue));
    QCOMPARE(q(strValue), QString());
    QVERIFY(!parser.get(L"", strValue));
    QVERIFY(!parser.get(nullptr, strValue));
    QVERIFY(!parser.get(L"/missing", strValue));
}

void TestCmdLineParse::setKeepsCaseAndToStringSorts()
{
    CCmdLineParse parser;
    std::wstring strText = L"stale";
    // An empty table still overwrites the output string, so the old text must not survive.
    parser.toString(strText);
    QCOMPARE(q(strText), QString());
    parser.set(L"/verinfo", L"5.1.1");
    // The value already has its quotes; the written form must show one pair, not two.
    parser.set(L"/appfile", L"\"/opt/app dir/Velmo\"");
    parser.set(L"/ppid", L"4242");
    parser.set(L"/Upper", L"x");
    parser.set(L"/q", L"\"\"");
    // These two keys pin the sort order to UTF-16 units. U+1F600 begins with the surrogate D83D,
    // which is below E000, so it comes first; comparing whole code points would reverse them.
    parser.set(L"/\uE000", L"pua");
    parser.set(L"/\U0001F600", L"astral");
    parser.toString(strText);
    QCOMPARE(q(strText), QString::fromStdWString(
        L"/Upper=\"x\" /appfile=\"/opt/app dir/Velmo\" /ppid=\"4242\" /q=\"\" /verinfo=\"5.1.1\" "
        L"/\U0001F600=\"astral\" /\uE000=\"pua\""));
    std::wstring strValue;
    // set stores the key as given, while get lowers the key it looks for. "/Upper" is therefore
    // written out but cannot be found, whereas "/PPID" finds "/ppid".
    QVERIFY(!parser.get(L"/Upper", strValue));
    QVERIFY(parser.get(L"/PPID", strValue));
    QCOMPARE(q(strValue), QStringLiteral("4242"));
}

void TestCmdLineParse::constructorsJoinArguments()
{
    wchar_t arg0[] = L"/opt/Velmo";
    wchar_t arg1[] = L"/a=1";
    // One quoted value split over two arguments: joined with a blank they read /b="x y", and the
    // value comes back whole.
    wchar_t arg2[] = L"/b=\"x";
    wchar_t arg3[] = L"y\"";
    wchar_t *wargv[] = {arg0, arg1, arg2, arg3};
    CCmdLineParse wide(4, wargv);
    QVERIFY(wide.parse());
    std::wstring strValue;
    QVERIFY(wide.get(L"/b", strValue));
    QCOMPARE(q(strValue), QStringLiteral("x y"));

    char n0[] = "prog";
    // The narrow constructor has to decode GBK: D6 D0 and CE C4 are the two characters expected
    // below.
    char n1[] = "/name=\xD6\xD0\xCE\xC4"; // GBK
    char *nargv[] = {n0, n1};
    CCmdLineParse narrow(2, nargv);
    QVERIFY(narrow.parse());
    QVERIFY(narrow.get(L"/name", strValue));
    QCOMPARE(q(strValue), QStringLiteral("中文"));

    CCmdLineParse onlyProgram(1, nargv);
    QVERIFY(!onlyProgram.parse());
}

void TestCmdLineParse::fetchAll_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("one letter thrice") << "a" << "banana" << true << QStringList{"a", "a", "a"};
    // A row holds the whole match first, then each group, with an empty cell for a group that took
    // no part. Matching x gives "x|x|", matching y gives "y||y".
    QTest::newRow("groups, unmatched empty") << "(x)|(y)" << "xy" << true << QStringList{"x|x|", "y||y"};
    QTest::newRow("no match") << "z" << "abc" << false << QStringList();
    // After an empty match the search must step forward or it would never end. In "baac" the
    // matches are empty at 0, "aa" at 1, empty at 3 before the c, and empty at the end, 4.
    QTest::newRow("empty matches advance") << "a*" << "baac" << true << QStringList{"", "aa", "", ""};
    // An empty pattern counts as not found, although as an expression it would match at every
    // position.
    QTest::newRow("empty pattern") << "" << "abc" << false << QStringList();
    QTest::newRow("empty text") << "a" << "" << false << QStringList();
    QTest::newRow("chinese") << "文." << "中文件文字" << true << QStringList{"文件", "文字"};
}

void TestCmdLineParse::fetchAll()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(QStringList, rows);
    CWideRegEx regEx;
    // The old row must be gone even when nothing matches; results are replaced, not appended. No
    // match is not an error either, so the error text stays empty.
    std::vector<CWideRegEx::Row> result{{L"stale"}};
    QCOMPARE(regEx.fetchAll(result, pattern.toStdWString(), text.toStdWString()), found);
    QCOMPARE(rowTexts(result), rows);
    QCOMPARE(q(regEx.errorText()), QString());
}

void TestCmdLineParse::badExpressionIsReported()
{
    CWideRegEx regEx;
    std::vector<CWideRegEx::Row> rows;
    QVERIFY(!regEx.fetchAll(rows, L"(unclosed", L"text"));
    QVERIFY(rows.empty());
    QVERIFY(q(regEx.errorText()).startsWith(QStringLiteral("fetch boost::bad_expression ")));
    // sizeof counts the terminating null, so the prefix of 28 characters gives 29 and the text
    // needs at least 30: a reason must follow the prefix.
    QVERIFY(q(regEx.errorText()).size() > int(sizeof("fetch boost::bad_expression ")));
    regEx.clearErrorText();
    QCOMPARE(q(regEx.errorText()), QString());
    QCOMPARE(q(regEx.infoText()), QString());
}

// No application object is created here, so the tests must not use anything that needs one, such
// as an event loop.
QTEST_APPLESS_MAIN(TestCmdLineParse)
#include "tst_cmdlineparse.moc"
