#include "CCurlHttpPost.h"

#include <curl/curl.h>

CCurlHttpPost::CCurlHttpPost(const std::string &strUrl, const std::string &strCaFile, int nConnectTimeoutMs,
                             int nTimeoutMs, bool blVerbose)
    : CCurlHttpBase(strUrl, strCaFile, nConnectTimeoutMs, nTimeoutMs, blVerbose)
{
}

CCurlHttpPost::~CCurlHttpPost() = default;

bool CCurlHttpPost::methodOptions()
{
    return catchingOptions([this] {
        setOption(CURLOPT_POST, 1L);
        // The size is given, so a body holding a zero byte is sent whole.
        setSizeOption(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<long long>(m_strPostFields.size()));
        setOption(CURLOPT_POSTFIELDS, m_strPostFields.data());
    });
}
