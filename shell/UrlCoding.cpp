/*
 * Percent-codes byte strings for URLs and form bodies. encodeUrl chains urlDecode, a character set
 * conversion where needed, and urlEncode; buildForm can put keys and values through urlEncode. The
 * coding works on bytes, so a multi-byte character becomes one escape per byte.
 */
#include "UrlCoding.h"

#include "StringConversion.h"

#include <cstring>

namespace {
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isEscapeAt(const std::string &strText, size_t i)
{
    // The length is tested first, so both digits can be read: in "a%4" at index 1, 3 < 3 fails.
    return i + 2 < strText.size() && strText[i] == '%' && hexValue(strText[i + 1]) >= 0
           && hexValue(strText[i + 2]) >= 0;
}

// strchr would find the terminator for a zero byte.
bool inSet(unsigned char c, const char *lpSet)
{
    return c != 0 && std::strchr(lpSet, c) != nullptr;
}

bool isAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
}

std::string buildForm(const std::map<std::string, std::string> &stItems, bool blEncode)
{
    std::string strForm;
    for (const auto &item : stItems) {
        // After the first item the form holds at least "=", so the separator is right even when
        // key and value are empty.
        if (!strForm.empty())
            strForm += '&';
        strForm += blEncode ? urlEncode(item.first, false) : item.first;
        strForm += '=';
        strForm += blEncode ? urlEncode(item.second, false) : item.second;
    }
    return strForm;
}

std::string urlEncode(const std::string &strText, bool blUrlMode)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string strOut;
    // The worst case is three output characters for each byte.
    strOut.reserve(strText.size() * 3);
    for (size_t i = 0; i < strText.size(); ++i) {
        const auto c = static_cast<unsigned char>(strText[i]);
        if (c == ' ') {
            strOut += "%20";
        } else if (c == '+') {
            // A bare "+" would be read back as a blank by urlDecode.
            strOut += "%2B";
        } else if (blUrlMode && isEscapeAt(strText, i)) {
            strOut.append(strText, i, 3);
            // Together with the loop's own step this passes the whole escape. In strict mode its
            // "%" is encoded instead, so "%20" becomes "%2520".
            i += 2;
        } else if (isAsciiAlnum(c) || inSet(c, "._-*")) {
            strOut += static_cast<char>(c);
        } else if (blUrlMode && inSet(c, "/:?&=")) {
            strOut += static_cast<char>(c);
        } else {
            strOut += '%';
            // High half first: the byte 0xE4 becomes "%E4".
            strOut += kHex[c >> 4];
            strOut += kHex[c & 0xF];
        }
    }
    return strOut;
}

std::string urlDecode(const std::string &strText)
{
    std::string strOut;
    strOut.reserve(strText.size());
    for (size_t i = 0; i < strText.size(); ++i) {
        const char c = strText[i];
        if (c == '+') {
            strOut += ' ';
        } else if (isEscapeAt(strText, i)) {
            // "%2F" gives 2 * 16 + 15 = 47, a slash, and stays as it is; "%20" gives 32 and
            // becomes a blank.
            const auto value = static_cast<unsigned char>(hexValue(strText[i + 1]) * 16 + hexValue(strText[i + 2]));
            // Characters with a meaning in a URL keep their escape.
            if (isAsciiAlnum(value) || inSet(value, "!$&'()*,-./:;=?@_"))
                strOut.append(strText, i, 3);
            else
                strOut += static_cast<char>(value);
            i += 2;
        } else {
            strOut += c;
        }
    }
    return strOut;
}

std::string encodeUrl(const std::string &strText, bool blUrlMode)
{
    std::string strDecoded = urlDecode(strText);
    // Tested after decoding, because escapes hide the bytes: "%C4%E3" is plain ASCII, but its
    // bytes C4 E3 are not valid UTF-8 and are converted.
    if (!isUtf8(strDecoded))
        strDecoded = gbkToUtf8(strDecoded);
    return urlEncode(strDecoded, blUrlMode);
}
