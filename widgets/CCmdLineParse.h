#pragma once

#include "CRegEx.h"

#include <map>
#include <string>

// Order of keys by UTF-16 code units, which differs from code point order only
// for U+E000..U+FFFF against characters beyond U+FFFF.
struct CUtf16Less
{
    bool operator()(const std::wstring &a, const std::wstring &b) const;
};

// A command line of items written /key=value (a value may be "quoted"), as a
// key/value table that can be looked up, extended and written back out.
class CCmdLineParse : public CUniteBase
{
public:
    CCmdLineParse() = default;
    // The arguments after the program path, joined by single blanks.
    CCmdLineParse(int argc, wchar_t *argv[]);
    // The same for GBK arguments.
    CCmdLineParse(int argc, char *argv[]);

    bool parse(const wchar_t *lpText);
    bool parse();
    bool get(const wchar_t *lpKey, std::wstring &strValue) const;
    void set(const wchar_t *lpKey, const wchar_t *lpValue);
    void toString(std::wstring &strText) const;

private:
    std::wstring m_strCmdLine;
    CWideRegEx m_regEx;
    std::map<std::wstring, std::wstring, CUtf16Less> m_stItems;
};
