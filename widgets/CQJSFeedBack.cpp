#include "CQJSFeedBack.h"

#include "CQJSPageParams.h"
#include "CQServiceMgr.h"
#include "CQThemeMgr.h"
#include "WebPagePolicy.h"

namespace {
const QString kFeedbackPath = QStringLiteral("QuestionAdvice/questionAdvice?");
}

CQJSFeedBack::CQJSFeedBack(QObject *parent)
    : CQJSBase(parent)
{
}

QString CQJSFeedBack::url()
{
    const CQServiceMgr *lpServices = CQServiceMgr::instance();
    CQJSPageParams *lpParams = CQJSPageParams::instance();
    if (!lpServices || !lpParams)
        return QString();
    IServiceEventReporter *lpEvents = lpServices->eventReporter();
    QString szSession = lpEvents ? lpEvents->sessionId() : QString();
    if (szSession.isEmpty())
        szSession = QStringLiteral("isNothing");
    IServiceUserInfo *lpUser = lpServices->userInfo();
    const CQThemeMgr *lpTheme = CQThemeMgr::instance();
    lpParams->insert(QStringLiteral("u_id"), lpUser ? lpUser->userId() : QString());
    lpParams->insert(QStringLiteral("theme"), lpTheme ? lpTheme->currentTheme() : QString());
    lpParams->insert(QStringLiteral("dev"), QStringLiteral("qt"));
    lpParams->insert(QStringLiteral("session_id"), szSession);
    IServiceWebService *lpWeb = lpServices->webService();
    if (!lpWeb)
        return QString();
    const CServiceSettings &stSettings = lpServices->settings();
    return lpWeb->signedUrl(lpParams->toJson(), kFeedbackPath, stSettings.strFeedbackBaseUrl, stSettings.strFeedbackKey);
}

QString CQJSFeedBack::title()
{
    return tr("问题反馈与建议");
}

QString CQJSFeedBack::channelObjectName()
{
    return CQJSBase::channelObjectName();
}

bool CQJSFeedBack::showTitleBar()
{
    return false;
}

void CQJSFeedBack::sltOpenUrl(QString szUrl)
{
    if (pageAllowed())
        openWebAddress(szUrl);
}
