#pragma once

#include "IBLLDumpCatchMgr.h"

#include <map>
#include <string>

// Observer of the crash-catch component: posts each crash text, with the
// machine, the user and the version, to the log service and shows the answer.
// Once one report was accepted, later crashes of the run post nothing.
class CBLLDumpCatchUpload : public CDumpCatchObserverBase
{
public:
    CBLLDumpCatchUpload() = default;
    virtual ~CBLLDumpCatchUpload() = default;

    int onCatch(int nReserved, const char *lpCrashText) override;

    // The report's fields: "exception", "mcode", "uid" and "vform", UTF-8.
    static std::map<std::string, std::string> reportFields(const std::string &strCrashTextGbk);
    int reportCount() const { return m_nReports; }

private:
    int m_nReports = 0;
};
