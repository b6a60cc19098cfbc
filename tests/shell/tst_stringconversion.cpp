/*
 * Pins the conversions between GBK, UTF-8 and wide strings, the trims and the UTF-8 test,
 * including their less obvious results. Encoded input is mostly spelled as byte values through
 * bytes(), which keeps it independent of the encoding of this source. The table-driven tests carry
 * wide text as QString and convert it at the call; the others compare the standard strings
 * directly.
 */
#include "StringConversion.h"

#include <QtTest>

#include <stdexcept>

namespace {
// Takes int because values above 0x7F would be a narrowing error in a braced list of signed char.
std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}
}

// Conversions between GBK, UTF-8 and wide text, the trims and the UTF-8 test.
class TestStringConversion : public QObject
{
    Q_OBJECT

private slots:
    void isUtf8_data();
    void isUtf8();
    void trim_data();
    void trim();
    void trimChars_data();
    void trimChars();
    void conversions();
    void invalidInputIsDropped();
    void narrowTrimKeepsGbk();
};

void TestStringConversion::isUtf8_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("expected");
    auto row = [](const char *name, const std::string &s, bool b) {
        QTest::newRow(name) << QByteArray(s.data(), int(s.size())) << b;
    };
    // Empty and plain ASCII input answer false: a true result needs at least one multi-byte
    // sequence.
    row("empty", "", false);
    row("ascii", "plain text 123", false);
    row("utf8 chinese", bytes({0xE4, 0xB8, 0xAD, 0xE6, 0x96, 0x87}), true);
    // 0xD6 announces one continuation byte, but 0xD0 is not of the form 10xxxxxx, so the text is
    // refused.
    row("gbk chinese", bytes({0xD6, 0xD0, 0xCE, 0xC4}), false);
    row("overlong passes", bytes({0xC0, 0x80}), true);
    row("lone lead byte", bytes({0xE4}), false);
    row("truncated at end", bytes({0x41, 0xE4, 0xB8}), false);
    row("continuation cannot lead", bytes({0x80, 0x41}), false);
    row("five continuations", bytes({0xFC, 0x80, 0x80, 0x80, 0x80, 0x80}), true);
    // 0xFE passes with four continuations while 0xFC above has five, so counting the leading one
    // bits would break this row.
    row("four continuations from FE", bytes({0xFE, 0x80, 0x80, 0x80, 0x80}), true);
    row("ascii inside sequence", bytes({0xE4, 0x41, 0xAD}), false);
}

void TestStringConversion::isUtf8()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, expected);
    // The :: is needed because the test slot of the same name hides the free function; the trims
    // below need it too.
    QCOMPARE(::isUtf8(input.toStdString()), expected);
}

void TestStringConversion::trim_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("nothing to trim") << "a b" << "a b";
    // These rows fit one pass each for blank, tab, carriage return and line feed, in that order.
    // For "\t x" the blank pass finds a tab outermost, the tab pass removes it, and the blank
    // behind it stays.
    QTest::newRow("frame blank outermost") << " \t\r\nx\n\r\t " << "x";
    QTest::newRow("frame line feed outermost") << "\n\r\t x \t\r\n" << "\r\t x \t\r";
    QTest::newRow("tab then blank keeps the blank") << "\t x" << " x";
    QTest::newRow("only whitespace") << " \t\r\n" << "";
    QTest::newRow("inner kept") << "  a \t b  " << "a \t b";
}

void TestStringConversion::trim()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdWString(::trim(input.toStdWString())), expected);
}

void TestStringConversion::trimChars_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("expected");
    QTest::newRow("only quotes") << "\"\"\"" << "\"" << "";
    QTest::newRow("quoted") << "\"a \"b\"\"" << "\"" << "a \"b";
    QTest::newRow("empty set") << " a " << "" << " a ";
    QTest::newRow("empty text") << "" << "x" << "";
    // The order within the set does not matter, and characters from it are removed from both ends
    // until another one is met.
    QTest::newRow("mixed set") << "xyaxy" << "yx" << "a";
    QTest::newRow("chinese set") << "《书名》" << "《》" << "书名";
}

void TestStringConversion::trimChars()
{
    QFETCH(QString, input);
    QFETCH(QString, set);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdWString(::trimChars(input.toStdWString(), set.toStdWString())), expected);
}

void TestStringConversion::conversions()
{
    // The same three characters in each encoding: D6 D0 and E4 B8 AD are 中, CE C4 and E6 96 87 are
    // 文, 41 is A.
    const std::string strGbk = bytes({0xD6, 0xD0, 0xCE, 0xC4, 0x41});
    const std::string strUtf8 = bytes({0xE4, 0xB8, 0xAD, 0xE6, 0x96, 0x87, 0x41});
    const std::wstring strWide = L"中文A";
    QCOMPARE(gbkToWide(strGbk), strWide);
    QCOMPARE(wideToGbk(strWide), strGbk);
    QCOMPARE(utf8ToWide(strUtf8), strWide);
    QCOMPARE(wideToUtf8(strWide), strUtf8);
    QCOMPARE(gbkToUtf8(strGbk), strUtf8);
    QCOMPARE(utf8ToGbk(strUtf8), strGbk);
    QCOMPARE(gbkToUtf8("plain ascii"), std::string("plain ascii"));
    // Wide text holds whole code points: a character beyond U+FFFF is one element.
    const std::wstring strEmoji = utf8ToWide(bytes({0xF0, 0x9F, 0x98, 0x80}));
    // Holds where wchar_t has 32 bits, as on Linux; with 16 bits this would be a surrogate pair of
    // size 2.
    QCOMPARE(strEmoji.size(), std::size_t(1));
    QCOMPARE(static_cast<unsigned long>(strEmoji[0]), 0x1F600ul);
    QCOMPARE(QString::fromStdWString(strEmoji), QString::fromUtf8("\xF0\x9F\x98\x80"));
}

void TestStringConversion::invalidInputIsDropped()
{
    // A GBK lead byte without its trail, and a UTF-8 byte that cannot lead.
    QCOMPARE(gbkToWide(bytes({0x41, 0xD6})), std::wstring(L"A"));
    QCOMPARE(utf8ToWide(bytes({0x41, 0xFF, 0x42})), std::wstring(L"AB"));
    // A character GBK cannot hold is left out.
    QCOMPARE(wideToGbk(L"A\U0001F600B"), std::string("AB"));
    // The bytes are 中 in GBK, so exceptionText() has to read what() as GBK.
    const std::runtime_error error(bytes({0xD6, 0xD0}));
    QCOMPARE(exceptionText(error), std::wstring(L"中"));
}

void TestStringConversion::narrowTrimKeepsGbk()
{
    const std::string strGbk = bytes({0x09, 0x20, 0xD6, 0xD0, 0x20});
    // The blank pass takes the trailing 20, the tab pass the leading 09, and the 20 behind the tab
    // remains.
    QCOMPARE(::trim(strGbk), bytes({0x20, 0xD6, 0xD0}));
    // A1 B6 and A1 B7 are 《 and 》 in GBK, making this the narrow counterpart of the chinese set
    // row.
    QCOMPARE(::trimChars(bytes({0xA1, 0xB6, 0x41, 0xA1, 0xB7}), bytes({0xA1, 0xB6, 0xA1, 0xB7})), std::string("A"));
}

QTEST_APPLESS_MAIN(TestStringConversion)
#include "tst_stringconversion.moc"
