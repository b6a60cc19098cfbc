/*
 * Turns a caught crash into a form post to the log service and shows the outcome in a message box.
 * The fields come from the running product's service objects, with fixed texts where those are
 * absent. The transfer runs synchronously within the crash callback, so its time limits bound how
 * long the callback waits on the network.
 */
#include "CBLLDumpCatchUpload.h"

#include "CCurlHttpPost.h"
#include "CQServiceMgr.h"
#include "CQSrvProduct.h"
#include "PlainMessage.h"
#include "ServiceSettings.h"
#include "StringConversion.h"
#include "UrlCoding.h"

namespace {
// A crash report must not hang the program that is reporting it.
constexpr int kConnectTimeoutMs = 5000;
// Covers the whole transfer, connecting included, so the two limits do not add up.
constexpr int kTimeoutMs = 15000;

std::string utf8(const QString &strText)
{
    return strText.toUtf8().toStdString();
}

IServiceExport *serviceExport()
{
    // A crash can come before the product or its services exist, so each link of the chain may be
    // null and the result is then null too.
    CQSrvProduct *lpProduct = CQSrvProduct::instance();
    CQServiceMgr *lpMgr = lpProduct ? lpProduct->serviceMgr() : nullptr;
    return lpMgr ? lpMgr->serviceExport() : nullptr;
}
}

std::map<std::string, std::string> CBLLDumpCatchUpload::reportFields(const std::string &strCrashTextGbk)
{
    IServiceExport *lpExport = serviceExport();
    IServiceProductInfo *lpProductInfo = lpExport ? lpExport->productInfo() : nullptr;
    // A product info implies a non-null export, which makes this dereference valid.
    IServiceUserInfo *lpUserInfo = lpProductInfo ? lpExport->userInfo() : nullptr;

    std::string strUserId = lpUserInfo ? utf8(lpUserInfo->userId()) : std::string();
    if (strUserId.empty())
        strUserId = "8888888888";
    std::string strVersion = std::string("132") + "511" + "099";
    if (lpProductInfo && !lpProductInfo->versionInfo().isEmpty())
        strVersion = utf8(lpProductInfo->versionInfo());
    std::string strMachine = "unknown machine";
    if (lpProductInfo)
        strMachine = utf8(lpProductInfo->machineCode());
    return {{"exception", gbkToUtf8(strCrashTextGbk)}, {"mcode", strMachine}, {"uid", strUserId}, {"vform", strVersion}};
}

int CBLLDumpCatchUpload::onCatch(int, const char *lpCrashText)
{
    // The values are encoded, so no crash text can add or change a field.
    const std::string strForm = buildForm(reportFields(lpCrashText ? lpCrashText : ""), true);
    if (m_nReports > 0)
        return 1;
    const QString strAddress = CServiceSettings::load(QString::fromLatin1(kProductDataId)).strLogServiceUrl;
    // With no service address configured the crash passes without a message.
    if (strAddress.isEmpty())
        return 1;

    CCurlHttpPost post(utf8(strAddress), std::string(), kConnectTimeoutMs, kTimeoutMs, false);
    post.setPostFields(strForm);
    const bool blSent = post.run();
    const long nStatus = post.httpStatus();
    // Only a 2xx answer counts as a report: after a 404 or a timeout the count stays 0 and the
    // next crash is posted again.
    if (blSent && nStatus >= 200 && nStatus < 300) {
        ++m_nReports;
        showPlainMessage(QStringLiteral("提示"), QString::fromUtf8(post.responseText(), static_cast<int>(post.responseSize())));
    } else if (blSent) {
        showPlainMessage(QStringLiteral("错误"), QStringLiteral("HTTP %1").arg(nStatus));
    } else {
        showPlainMessage(QStringLiteral("错误"), QString::fromStdWString(post.errorText()));
    }
    return 1;
}
