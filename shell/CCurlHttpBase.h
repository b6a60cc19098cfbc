#pragma once

#include "CUniteBase.h"

#include <atomic>
#include <functional>
#include <string>

struct curl_slist;

// One synchronous HTTP transfer at a time on the caller's thread, the response
// body collected in memory. Failures never throw out: run() is false and the
// reason is in errorText(). The HTTP status is not judged: any completed
// transfer succeeds, its status is in httpStatus().
class CCurlHttpBase : public CUniteBase
{
public:
    CCurlHttpBase();
    CCurlHttpBase(const std::string &strUrl, const std::string &strCaFile, int nConnectTimeoutMs,
                  int nTimeoutMs, bool blVerbose);
    ~CCurlHttpBase() override;
    CCurlHttpBase(const CCurlHttpBase &) = delete;
    CCurlHttpBase &operator=(const CCurlHttpBase &) = delete;

    virtual void reset();
    void init() override { reset(); }
    virtual bool prepare();
    virtual bool run();
    virtual bool execute();
    virtual bool cleanup(bool blKeep);
    virtual bool commonOptions();
    virtual bool methodOptions();
    virtual bool beforePerform();
    virtual bool afterPerform(int nResult);
    virtual bool freeHeaders();
    virtual bool addHeader(const char *lpHeader);
    virtual void clear();
    virtual bool initCurl();
    virtual bool defaultHeaders();
    virtual int onDebug(void *lpHandle, int nKind, const char *lpData, size_t nSize);
    virtual size_t onWrite(const char *lpData, size_t nSize, size_t nCount);

    const char *responseText() const { return m_strResponse.c_str(); }
    size_t responseSize() const { return m_strResponse.size(); }
    std::string response() const { return m_strResponse; }
    void releaseResponse() { std::string().swap(m_strResponse); }
    // Status line code of the last completed transfer, 0 when none.
    long httpStatus() const { return m_nHttpStatus; }

    const std::string &url() const { return m_strUrl; }
    void setUrl(const std::string &strUrl) { m_strUrl = strUrl; }
    const std::string &overrideUrl() const { return m_strOverrideUrl; }
    void setOverrideUrl(const std::string &strUrl) { m_strOverrideUrl = strUrl; }
    const std::string &caFile() const { return m_strCaFile; }
    void setCaFile(const std::string &strPath) { m_strCaFile = strPath; }
    const std::string &proxy() const { return m_strProxy; }
    void setProxy(const std::string &strProxy) { m_strProxy = strProxy; }
    int connectTimeout() const { return m_nConnectTimeoutMs; }
    void setConnectTimeout(int nMs) { m_nConnectTimeoutMs = nMs; }
    int timeout() const { return m_nTimeoutMs; }
    void setTimeout(int nMs) { m_nTimeoutMs = nMs; }
    bool verbose() const { return m_blVerbose; }
    void setVerbose(bool blVerbose) { m_blVerbose = blVerbose; }
    bool isDone() const { return m_blDone; }
    bool isBusy() const { return m_blBusy.load() || m_blPerforming; }
    void setBusy(bool blBusy) { m_blBusy.store(blBusy); }
    int lastResult() const { return m_nLastResult; }
    void setLastResult(int nResult) { m_nLastResult = nResult; }

protected:
    // Sets one option; a refusal throws the library's text, which the option
    // functions catch and turn into the error text.
    void setOption(int nOption, long nValue);
    void setOption(int nOption, const void *lpValue);
    void setSizeOption(int nOption, long long nValue);
    void setFunctionOption(int nOption, void (*lpFunction)());
    // Runs option setters; a refusal becomes the error text and false.
    bool catchingOptions(const std::function<void()> &fnSetters);
    // Appends the library's text for nCode to the error text.
    void appendLibraryError(int nCode);
    void *handle() const { return m_lpCurl; }

private:
    void *m_lpCurl = nullptr;
    curl_slist *m_lpHeaders = nullptr;
    int m_nConnectTimeoutMs = 0;
    int m_nTimeoutMs = 0;
    bool m_blVerbose = false;
    std::string m_strUrl;
    std::string m_strOverrideUrl;
    std::string m_strCaFile;
    std::string m_strResponse;
    std::string m_strProxy;
    bool m_blPerforming = false;
    bool m_blDone = false;
    std::atomic<bool> m_blBusy{false};
    int m_nLastResult = 0;
    long m_nHttpStatus = 0;
};
