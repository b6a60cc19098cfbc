#pragma once

#include <map>
#include <string>

// Form and URL coding of byte strings for the HTTP client.

// "key=value" items joined by "&", keys in ascending byte order; with blEncode
// each key and value is percent-encoded in strict mode first.
std::string buildForm(const std::map<std::string, std::string> &stItems, bool blEncode);
// Percent-encodes byte by byte. URL mode keeps / : ? & = and existing escapes.
std::string urlEncode(const std::string &strText, bool blUrlMode);
// Undoes the escapes of characters that carry no URL syntax; a "+" becomes a blank.
std::string urlDecode(const std::string &strText);
// Decodes, turns GBK into UTF-8 when the result is not UTF-8, and encodes again.
std::string encodeUrl(const std::string &strText, bool blUrlMode);
