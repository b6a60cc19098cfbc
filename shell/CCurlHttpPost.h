#pragma once

#include "CCurlHttpBase.h"

// A POST transfer whose body is the post fields, sent whole with its size.
class CCurlHttpPost : public CCurlHttpBase
{
public:
    CCurlHttpPost() = default;
    CCurlHttpPost(const std::string &strUrl, const std::string &strCaFile, int nConnectTimeoutMs,
                  int nTimeoutMs, bool blVerbose);
    ~CCurlHttpPost() override;

    bool methodOptions() override;
    void setPostFields(const std::string &strFields) { m_strPostFields = strFields; }

private:
    std::string m_strPostFields;
};
