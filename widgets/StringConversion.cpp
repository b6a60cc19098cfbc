/*
 * Converts text between GBK, UTF-8 and wide strings with Boost.Locale, trims it, and tells whether
 * bytes look like UTF-8. The conversions pass conv::skip, so a character that is malformed or has
 * no place in the target is dropped instead of throwing; a round trip can therefore shorten the
 * text.
 */
#include "StringConversion.h"

#include <boost/locale/encoding.hpp>
#include <boost/locale/encoding_utf.hpp>

namespace conv = boost::locale::conv;

namespace {
const char kGbk[] = "GBK";
const char kUtf8[] = "UTF-8";
}

std::wstring gbkToWide(const std::string &strGbk)
{
    return conv::to_utf<wchar_t>(strGbk, kGbk, conv::skip);
}

std::string wideToGbk(const std::wstring &strWide)
{
    return conv::from_utf(strWide, kGbk, conv::skip);
}

std::string wideToUtf8(const std::wstring &strWide)
{
    return conv::from_utf(strWide, kUtf8, conv::skip);
}

std::wstring utf8ToWide(const std::string &strUtf8)
{
    return conv::utf_to_utf<wchar_t>(strUtf8, conv::skip);
}

std::string gbkToUtf8(const std::string &strGbk)
{
    return wideToUtf8(gbkToWide(strGbk));
}

std::string utf8ToGbk(const std::string &strUtf8)
{
    return conv::between(strUtf8, kGbk, kUtf8, conv::skip);
}

std::wstring trimChars(const std::wstring &strText, const std::wstring &strSet)
{
    if (strText.empty() || strSet.empty())
        return strText;
    // Once a character outside the set is found, nLast exists too: "xxabx" with the set "x" gives
    // 2 and 3, so two characters from 2, "ab".
    const auto nFirst = strText.find_first_not_of(strSet);
    if (nFirst == std::wstring::npos)
        return std::wstring();
    const auto nLast = strText.find_last_not_of(strSet);
    return strText.substr(nFirst, nLast - nFirst + 1);
}

std::wstring trim(const std::wstring &strText)
{
    std::wstring strResult = strText;
    for (const wchar_t *lpSet : {L" ", L"\t", L"\r", L"\n"})
        strResult = trimChars(strResult, lpSet);
    return strResult;
}

std::string trim(const std::string &strGbk)
{
    return wideToGbk(trim(gbkToWide(strGbk)));
}

// Goes through wide text because the second byte of a GBK character can equal an ASCII one such as
// "|"; trimming bytes could cut a character in half.
std::string trimChars(const std::string &strGbk, const std::string &strSetGbk)
{
    return wideToGbk(trimChars(gbkToWide(strGbk), gbkToWide(strSetGbk)));
}

std::wstring exceptionText(const std::exception &e)
{
    return gbkToWide(e.what());
}

namespace {
// Continuation bytes a lead byte announces; -1 for a byte that cannot lead.
int continuationCount(unsigned char c)
{
    // Highest range first, so the later tests need only a lower bound: 0xE4 falls through to 2.
    // Continuation bytes, 0x80 to 0xBF, reach the end.
    if (c >= 0xFC && c <= 0xFD)
        return 5;
    if (c >= 0xF8)
        return 4; // 0xF8..0xFB, 0xFE, 0xFF
    if (c >= 0xF0)
        return 3;
    if (c >= 0xE0)
        return 2;
    if (c >= 0xC0)
        return 1;
    return -1;
}
}

// Checks only the pattern of lead and continuation bytes. E4 B8 AD counts 2, 1, 0 and passes;
// GBK's D6 D0 fails, as D0 is no continuation byte. Empty and pure ASCII text give false, and so
// does a sequence cut off at the end.
bool isUtf8(const std::string &strBytes)
{
    int nExpected = 0;
    bool bAscii = true;
    for (const char ch : strBytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80)
            bAscii = false;
        if (nExpected > 0) {
            if ((c & 0xC0) != 0x80)
                return false;
            --nExpected;
        } else if (c >= 0x80) {
            nExpected = continuationCount(c);
            if (nExpected < 0)
                return false;
        }
    }
    return nExpected == 0 && !bAscii;
}
