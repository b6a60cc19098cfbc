/*
 * Runs one blocking libcurl transfer through a fixed chain of overridable steps: clear the last
 * results, make the handle and headers, set the options, perform, then read the status. Handle and
 * header list survive from run to run and are freed on destruction. Static callbacks lead libcurl
 * back to the object, which gathers the body in memory. A refused option is thrown as an exception
 * inside the setters and leaves them as an error text and false.
 */
#include "CCurlHttpBase.h"

#include "CCurlHttpGlobal.h"
#include "StringConversion.h"
#include "UrlCoding.h"

#include <cstdio>
#include <stdexcept>

#include <curl/curl.h>

namespace {
// libcurl takes plain C functions, so the object travels as the user pointer set with
// CURLOPT_WRITEDATA.
size_t writeTrampoline(char *lpData, size_t nSize, size_t nCount, void *lpUser)
{
    return static_cast<CCurlHttpBase *>(lpUser)->onWrite(lpData, nSize, nCount);
}

int debugTrampoline(CURL *lpHandle, curl_infotype emKind, char *lpData, size_t nSize, void *lpUser)
{
    return static_cast<CCurlHttpBase *>(lpUser)->onDebug(lpHandle, static_cast<int>(emKind), lpData, nSize);
}

// curl_easy_setopt is variadic and converts nothing, so T must be exactly the type the option
// reads: long, curl_off_t or a pointer. The setters below fix that type.
template <typename T>
void checkedSetopt(void *lpCurl, int nOption, T value, int &nLastResult)
{
    const CURLcode nCode = curl_easy_setopt(static_cast<CURL *>(lpCurl), static_cast<CURLoption>(nOption), value);
    if (nCode != CURLE_OK) {
        nLastResult = nCode;
        throw std::runtime_error(curl_easy_strerror(nCode));
    }
}
}

CCurlHttpBase::CCurlHttpBase()
{
    reset();
}

// The delegated constructor runs reset before these assignments; the other way round it would zero
// the time limits again.
CCurlHttpBase::CCurlHttpBase(const std::string &strUrl, const std::string &strCaFile, int nConnectTimeoutMs,
                             int nTimeoutMs, bool blVerbose)
    : CCurlHttpBase()
{
    m_strUrl = strUrl;
    m_strCaFile = strCaFile;
    m_nConnectTimeoutMs = nConnectTimeoutMs;
    m_nTimeoutMs = nTimeoutMs;
    m_blVerbose = blVerbose;
}

CCurlHttpBase::~CCurlHttpBase()
{
    // In a destructor the call reaches this class's cleanup, so an override that frees more needs
    // its own destructor.
    cleanup(false);
}

void CCurlHttpBase::reset()
{
    CCurlHttpGlobal::init();
    m_lpCurl = nullptr;
    m_lpHeaders = nullptr;
    m_nConnectTimeoutMs = 0;
    m_nTimeoutMs = 0;
    m_blVerbose = false;
    m_blPerforming = false;
    m_blDone = false;
    m_blBusy.store(false);
    m_nLastResult = 0;
    m_nHttpStatus = 0;
}

bool CCurlHttpBase::run()
{
    m_blBusy.store(true);
    const bool blResult = execute();
    m_blBusy.store(false);
    return blResult;
}

bool CCurlHttpBase::execute()
{
    if (m_blPerforming)
        return true;
    // The order matters: the handle must exist before options are set, and methodOptions comes
    // after commonOptions so that a derived class can override a common setting. The first false
    // ends the run with nothing sent.
    if (!prepare() || !commonOptions() || !methodOptions() || !beforePerform())
        return false;
    m_blPerforming = true;
    const CURLcode nCode = curl_easy_perform(static_cast<CURL *>(m_lpCurl));
    // Runs after failed transfers too, and before the status is read, so httpStatus() is still 0
    // inside it.
    const bool blAfter = afterPerform(nCode);
    // A timeout, for example, leaves lastResult() at 28, httpStatus() at 0 and isDone() false.
    if (nCode != CURLE_OK) {
        m_nLastResult = nCode;
        m_blPerforming = false;
        appendLibraryError(nCode);
        return false;
    }
    curl_easy_getinfo(static_cast<CURL *>(m_lpCurl), CURLINFO_RESPONSE_CODE, &m_nHttpStatus);
    m_blPerforming = false;
    // A false from afterPerform fails the run although the transfer completed; the status stays
    // readable, but isDone() remains false.
    if (!blAfter)
        return false;
    m_blDone = true;
    return true;
}

bool CCurlHttpBase::prepare()
{
    clear();
    if (!initCurl())
        return false;
    return defaultHeaders();
}

void CCurlHttpBase::clear()
{
    clearErrorText();
    // Keeps the handle and headers, so the next run can reuse libcurl's open connection and the
    // headers added before it.
    cleanup(true);
    m_strResponse.clear();
    m_blPerforming = false;
    m_blDone = false;
    m_nLastResult = 0;
    m_nHttpStatus = 0;
}

bool CCurlHttpBase::cleanup(bool blKeep)
{
    if (blKeep)
        return true;
    freeHeaders();
    if (m_lpCurl) {
        curl_easy_cleanup(static_cast<CURL *>(m_lpCurl));
        m_lpCurl = nullptr;
    }
    return true;
}

bool CCurlHttpBase::freeHeaders()
{
    if (m_lpHeaders)
        curl_slist_free_all(m_lpHeaders);
    m_lpHeaders = nullptr;
    return true;
}

bool CCurlHttpBase::addHeader(const char *lpHeader)
{
    // On failure the append returns null and leaves the old list intact, so the member is replaced
    // only by a non-null result; assigning directly would lose the list.
    if (curl_slist *lpList = curl_slist_append(m_lpHeaders, lpHeader))
        m_lpHeaders = lpList;
    return m_lpHeaders != nullptr;
}

bool CCurlHttpBase::initCurl()
{
    if (m_lpCurl)
        return true;
    m_lpCurl = curl_easy_init();
    if (!m_lpCurl) {
        setErrorText(L"%s", L"Error:无法初始化curl,CCurlHttpBase::initCurl");
        return false;
    }
    return true;
}

bool CCurlHttpBase::defaultHeaders()
{
    // A list that already has entries is left as it is: a second run does not double the defaults,
    // and a caller who adds a header before the first run gets none of them.
    if (m_lpHeaders)
        return true;
    addHeader("Connection: keep-alive");
    addHeader("Cache-Control: no-cache");
    return true;
}

bool CCurlHttpBase::commonOptions()
{
    return catchingOptions([this] {
        // Null is libcurl's default, under which proxy environment variables still apply.
        setOption(CURLOPT_PROXY, m_strProxy.empty() ? nullptr : m_strProxy.c_str());
        if (m_blVerbose) {
            setOption(CURLOPT_VERBOSE, 1L);
            setFunctionOption(CURLOPT_DEBUGFUNCTION, reinterpret_cast<void (*)()>(&debugTrampoline));
            setOption(CURLOPT_DEBUGDATA, this);
        } else {
            // The handle is reused, so what an earlier verbose run set has to be undone
            // explicitly.
            setOption(CURLOPT_VERBOSE, 0L);
            setFunctionOption(CURLOPT_DEBUGFUNCTION, nullptr);
            setOption(CURLOPT_DEBUGDATA, nullptr);
        }
        const std::string strUrl = encodeUrl(m_strOverrideUrl.empty() ? m_strUrl : m_strOverrideUrl, true);
        setOption(CURLOPT_URL, strUrl.c_str()); // the library keeps its own copy
        setFunctionOption(CURLOPT_READFUNCTION, nullptr);
        setFunctionOption(CURLOPT_WRITEFUNCTION, reinterpret_cast<void (*)()>(&writeTrampoline));
        setOption(CURLOPT_WRITEDATA, this);
        // Without a CA file both options stay untouched, and a new handle then verifies against
        // libcurl's default certificates.
        if (!m_strCaFile.empty()) {
            setOption(CURLOPT_SSL_VERIFYPEER, 1L);
            setOption(CURLOPT_CAINFO, m_strCaFile.c_str());
        }
        // Keeps libcurl from using signals for its timeouts, which would disturb a program with
        // several threads.
        setOption(CURLOPT_NOSIGNAL, 1L);
        // Zero means not set: a new handle then has libcurl's default connect limit and, for the
        // next option, no overall limit.
        if (m_nConnectTimeoutMs != 0)
            setOption(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_nConnectTimeoutMs));
        if (m_nTimeoutMs != 0)
            setOption(CURLOPT_TIMEOUT_MS, static_cast<long>(m_nTimeoutMs));
        // libcurl does not copy the list, so it must stay allocated until the transfer is over.
        if (m_lpHeaders)
            setOption(CURLOPT_HTTPHEADER, m_lpHeaders);
    });
}

bool CCurlHttpBase::methodOptions()
{
    return true;
}

bool CCurlHttpBase::beforePerform()
{
    return true;
}

bool CCurlHttpBase::afterPerform(int)
{
    return true;
}

int CCurlHttpBase::onDebug(void *, int, const char *lpData, size_t nSize)
{
    // The data has no terminating zero, so the length has to bound it.
    const std::wstring strText = gbkToWide(std::string(lpData, nSize));
    std::fputs(wideToUtf8(strText).c_str(), stdout);
    return 0;
}

size_t CCurlHttpBase::onWrite(const char *lpData, size_t nSize, size_t nCount)
{
    // Any return other than the byte count makes libcurl abort the transfer with a write error.
    if (!lpData)
        return static_cast<size_t>(-1);
    m_strResponse.append(lpData, nSize * nCount);
    return nSize * nCount;
}

void CCurlHttpBase::setOption(int nOption, long nValue)
{
    checkedSetopt(m_lpCurl, nOption, nValue, m_nLastResult);
}

void CCurlHttpBase::setOption(int nOption, const void *lpValue)
{
    checkedSetopt(m_lpCurl, nOption, lpValue, m_nLastResult);
}

void CCurlHttpBase::setSizeOption(int nOption, long long nValue)
{
    checkedSetopt(m_lpCurl, nOption, static_cast<curl_off_t>(nValue), m_nLastResult);
}

void CCurlHttpBase::setFunctionOption(int nOption, void (*lpFunction)())
{
    checkedSetopt(m_lpCurl, nOption, lpFunction, m_nLastResult);
}

bool CCurlHttpBase::catchingOptions(const std::function<void()> &fnSetters)
{
    try {
        // Setters after a refused one are skipped, while the options set before it stay on the
        // handle.
        fnSetters();
        return true;
    } catch (const std::runtime_error &e) {
        setErrorText(L"%s", exceptionText(e));
        return false;
    }
}

void CCurlHttpBase::appendLibraryError(int nCode)
{
    const std::wstring strMessage = gbkToWide(curl_easy_strerror(static_cast<CURLcode>(nCode)));
    // Copied before setErrorText replaces the text. An old text "A" becomes "A", a line break and
    // the library's message; with no old text the message stands alone.
    const std::wstring strOld = errorText() ? errorText() : L"";
    setErrorText(L"%s", strOld.empty() ? strMessage : strOld + L"\r\n" + strMessage);
}
