#pragma once

#include <exception>
#include <string>

// Conversions between the three encodings the shell's utility classes meet.
// "Wide" text is std::wstring: on Linux wchar_t is 32 bits, so each element holds
// one whole Unicode code point (UTF-32). Narrow text is a byte string whose
// encoding, GBK or UTF-8, is named by the function. Bytes that do not form a
// character in the source encoding, and characters the target cannot hold, are
// dropped; nothing throws for bad input.

std::wstring gbkToWide(const std::string &strGbk);
std::string wideToGbk(const std::wstring &strWide);
std::string wideToUtf8(const std::wstring &strWide);
std::wstring utf8ToWide(const std::string &strUtf8);
std::string gbkToUtf8(const std::string &strGbk);
std::string utf8ToGbk(const std::string &strUtf8);

// Removes blanks, then tabs, then carriage returns, then line feeds from both
// ends, one kind after the other: "\t x" keeps its blank.
std::wstring trim(const std::wstring &strText);
// Removes every leading and trailing character that occurs in the set.
std::wstring trimChars(const std::wstring &strText, const std::wstring &strSet);
// The same for GBK text (the set too).
std::string trim(const std::string &strGbk);
std::string trimChars(const std::string &strGbk, const std::string &strSetGbk);

// An exception's message, taken as GBK.
std::wstring exceptionText(const std::exception &e);

// True for bytes that form UTF-8 sequences by their lead and continuation bytes
// and are not plain ASCII (an empty text is not UTF-8). Overlong forms pass.
bool isUtf8(const std::string &strBytes);
