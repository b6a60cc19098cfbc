/*
 * Builds the feedback page's signed address and delivers the text the page submits.
 * sltSubmitFeedback() keeps the text at once when there is no address or poster; otherwise it
 * posts on a worker thread and keeps the text if the post fails. Both paths end in answerPage(),
 * which reports the outcome to the page by script.
 */
#include "CQJSFeedBack.h"

#include "CQJSPageParams.h"
#include "FeedbackDelivery.h"
#include "OffThreadResult.h"
#include "CQServiceMgr.h"
#include "CQThemeMgr.h"
#include "WebPagePolicy.h"

#include <QThread>

#include <memory>

namespace {
const QString kFeedbackPath = QStringLiteral("QuestionAdvice/questionAdvice?");
}

CQJSFeedBack::CQJSFeedBack(QObject *parent)
    : CQJSBase(parent)
{
}

CQJSFeedBack::~CQJSFeedBack()
{
    // The thread is a child of this object, and destroying a QThread that still runs aborts the
    // program, so this blocks until the post returns.
    if (m_lpPost)
        m_lpPost->wait();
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
    // The bag is shared: these inserts overwrite their own four keys, while other keys already in
    // it stay and go into the address too.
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

void CQJSFeedBack::sltSubmitFeedback(QString szText)
{
    // A text of blanks alone counts as empty. Text turned away here gets no feedbackAnswered()
    // call.
    if (!pageAllowed() || szText.trimmed().isEmpty() || m_lpPost)
        return;
    const QString szAddress = feedbackUploadAddress();
    const FeedbackPoster fnPost = feedbackPoster();
    if (szAddress.isEmpty() || !fnPost) {
        CFeedbackAnswer stAnswer = keepFeedback(szText);
        stAnswer.blAddress = !szAddress.isEmpty();
        answerPage(stAnswer.toJson());
        return;
    }
    // The post may take seconds: off the GUI thread, the answer comes back here.
    const QMap<QString, QString> stFields = feedbackFields(szText);
    // Both lambdas share this result, so it outlives whichever finishes first. The worker uses
    // copies of locals and does not touch this object.
    auto lpSent = std::make_shared<COffThreadResult<bool>>();
    m_lpPost = QThread::create([=] { lpSent->put(fnPost(szAddress, stFields)); });
    m_lpPost->setParent(this);
    // With this object as context, the lambda runs in its thread and may use m_lpPost and the
    // page. Clearing m_lpPost lets the next submission in.
    connect(m_lpPost, &QThread::finished, this, [this, lpSent, szText] {
        m_lpPost->deleteLater();
        m_lpPost = nullptr;
        const bool blSent = lpSent->take();
        CFeedbackAnswer stAnswer;
        if (!blSent)
            stAnswer = keepFeedback(szText);
        // Set after keepFeedback(), whose answer replaces the whole structure.
        stAnswer.blSent = blSent;
        stAnswer.blAddress = true;
        answerPage(stAnswer.toJson());
    });
    m_lpPost->start();
}

void CQJSFeedBack::answerPage(const QString &szAnswerJson)
{
    emit sigClientCallInstallJS(QStringLiteral("feedbackAnswered(%1)").arg(jsStringLiteral(szAnswerJson)));
}
