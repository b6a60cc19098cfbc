/*
 * Fills one argument into a message format and keeps the error and info texts of the utility
 * classes. Both formatText overloads go through substitute, and the setErrorText overloads store
 * what they return.
 */
#include "CUniteBase.h"

namespace {
std::wstring substitute(const std::wstring &strFormat, wchar_t chConversion, const std::wstring &strValue)
{
    std::wstring strResult;
    strResult.reserve(strFormat.size() + strValue.size());
    bool bUsed = false;
    for (std::size_t i = 0; i < strFormat.size(); ++i) {
        const wchar_t ch = strFormat[i];
        // The zero after the last character makes a trailing percent sign literal text.
        const wchar_t chNext = i + 1 < strFormat.size() ? strFormat[i + 1] : L'\0';
        if (ch == L'%' && chNext == L'%') {
            strResult += L'%';
            ++i;
        } else if (ch == L'%' && chNext == chConversion && !bUsed) {
            // The value is copied without being scanned: "%d" inside it stays, so "50%% %s %s"
            // with "a%d" gives "50% a%d %s".
            strResult += strValue;
            bUsed = true;
            ++i;
        } else {
            strResult += ch;
        }
    }
    return strResult;
}
}

std::wstring formatText(const std::wstring &strFormat, const std::wstring &strArgument)
{
    return substitute(strFormat, L's', strArgument);
}

std::wstring formatText(const std::wstring &strFormat, long long nArgument)
{
    return substitute(strFormat, L'd', std::to_wstring(nArgument));
}

CUniteBase::CUniteBase()
{
    // During construction a derived class's init is not reached, so such a class must call its
    // own.
    CUniteBase::init();
}

CUniteBase::~CUniteBase() = default;

void CUniteBase::init()
{
}

const wchar_t *CUniteBase::errorText() const
{
    // The pointer is valid only until the error text changes or the object is destroyed.
    return m_strError.c_str();
}

void CUniteBase::clearErrorText()
{
    m_strError.clear();
}

const wchar_t *CUniteBase::infoText() const
{
    return m_strInfo.c_str();
}

void CUniteBase::clearInfoText()
{
    m_strInfo.clear();
}

void CUniteBase::setErrorText(const std::wstring &strFormat, const std::wstring &strArgument)
{
    m_strError = formatText(strFormat, strArgument);
}

void CUniteBase::setErrorText(const std::wstring &strFormat, long long nArgument)
{
    m_strError = formatText(strFormat, nArgument);
}
