/*
 * Turns command line text into a table of keys and values and back. The constructors only join the
 * arguments into one line; parse() then fills the table from it, and parse(lpText) does so from
 * any other text. Values are stored with their quotes, which get and toString strip on the way
 * out.
 */
#include "CCmdLineParse.h"

namespace {
// Keys compare without case for A-Z only; every other character stays as it is.
std::wstring lowerKey(std::wstring strKey)
{
    for (wchar_t &ch : strKey) {
        if (ch >= L'A' && ch <= L'Z')
            ch = static_cast<wchar_t>(ch - L'A' + L'a');
    }
    return strKey;
}

std::wstring stripQuotes(const std::wstring &strValue)
{
    return trimChars(strValue, L"\"");
}

// Sort key giving UTF-16 code unit order: U+E000..U+FFFF come after the
// characters that UTF-16 writes with surrogates (U+10000 and up).
unsigned long utf16Rank(wchar_t ch)
{
    // The offset lifts the range above the last code point: U+FF01 becomes 0x20FF01, beyond
    // U+10FFFF.
    const auto n = static_cast<unsigned long>(ch);
    return (n >= 0xE000 && n <= 0xFFFF) ? n + 0x200000 : n;
}

template <typename TChar>
std::wstring joinArguments(int argc, TChar *argv[], std::wstring (*convert)(const TChar *))
{
    std::wstring strLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            strLine += L' ';
        strLine += convert(argv[i]);
    }
    return strLine;
}

std::wstring fromWide(const wchar_t *lpArg)
{
    return lpArg;
}

std::wstring fromGbk(const char *lpArg)
{
    return gbkToWide(lpArg);
}
}

bool CUtf16Less::operator()(const std::wstring &a, const std::wstring &b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](wchar_t x, wchar_t y) { return utf16Rank(x) < utf16Rank(y); });
}

CCmdLineParse::CCmdLineParse(int argc, wchar_t *argv[])
    : m_strCmdLine(joinArguments(argc, argv, &fromWide))
{
}

CCmdLineParse::CCmdLineParse(int argc, char *argv[])
    : m_strCmdLine(joinArguments(argc, argv, &fromGbk))
{
}

bool CCmdLineParse::parse()
{
    return parse(m_strCmdLine.c_str());
}

bool CCmdLineParse::parse(const wchar_t *lpText)
{
    // Emptied first, so a failed parse leaves no pairs of an earlier text.
    m_stItems.clear();
    const std::wstring strText = lpText ? lpText : L"";
    std::vector<CWideRegEx::Row> rows;
    if (!m_regEx.fetchAll(rows, LR"((/\S+)\s*=(".+?"|\S*))", strText)) {
        setErrorText(L"Err:无法解析命令行参数\n%s", strText);
        return false;
    }
    for (const CWideRegEx::Row &row : rows) {
        // A row is the whole match, the key and the value; the error text shows the whole match.
        if (row.size() != 3) {
            setErrorText(L"Err:参数有异常\n%s", row.empty() ? std::wstring(L"无") : row.front());
            return false;
        }
        // A repeated key keeps its last value.
        m_stItems[lowerKey(row[1])] = row[2];
    }
    return true;
}

bool CCmdLineParse::get(const wchar_t *lpKey, std::wstring &strValue) const
{
    // When false is returned, strValue is left as the caller had it.
    if (!lpKey || !*lpKey)
        return false;
    const auto it = m_stItems.find(lowerKey(lpKey));
    if (it == m_stItems.end())
        return false;
    // Quotes go before blanks, so blanks just inside the quotes are trimmed too.
    strValue = trim(stripQuotes(it->second));
    return true;
}

void CCmdLineParse::set(const wchar_t *lpKey, const wchar_t *lpValue)
{
    // The key is stored as written, without lowerKey.
    m_stItems[lpKey ? lpKey : L""] = lpValue ? lpValue : L"";
}

void CCmdLineParse::toString(std::wstring &strText) const
{
    std::wstring strResult;
    for (const auto &item : m_stItems) {
        if (!strResult.empty())
            strResult += L' ';
        // Stripping first keeps a value that was parsed with quotes from getting a second pair.
        // Items come out in key order, whatever the order of the set calls: /appfile, /ppid,
        // /verinfo.
        strResult += item.first + L"=\"" + stripQuotes(item.second) + L'"';
    }
    strText = strResult;
}
