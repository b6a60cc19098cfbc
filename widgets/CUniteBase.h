#pragma once

#include <string>

// Puts one argument into a format: the first "%s" takes a text, the first "%d" a
// number, "%%" stands for "%". The format is never handed to printf, so a "%n"
// or a second "%s" in it stays literal text.
std::wstring formatText(const std::wstring &strFormat, const std::wstring &strArgument);
std::wstring formatText(const std::wstring &strFormat, long long nArgument);

// Base of the shell's utility classes: a failed call leaves its reason in the
// error text instead of throwing.
class CUniteBase
{
public:
    CUniteBase();
    virtual ~CUniteBase();
    CUniteBase(const CUniteBase &) = default;
    CUniteBase &operator=(const CUniteBase &) = default;

    virtual void init();
    virtual const wchar_t *errorText() const;
    virtual void clearErrorText();
    virtual const wchar_t *infoText() const;
    virtual void clearInfoText();

    void setErrorText(const std::wstring &strFormat, const std::wstring &strArgument);
    void setErrorText(const std::wstring &strFormat, long long nArgument);

private:
    std::wstring m_strError;
    std::wstring m_strInfo;
};
