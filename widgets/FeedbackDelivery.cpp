/*
 * Keeps feedback text in a local file and supplies what an upload needs: the address, the form
 * fields and a replaceable poster function. Version and system text come from the service manager
 * and are empty strings where a service is not there. keepFeedback reports through
 * CFeedbackAnswer, filling in strSaved only once the text has been appended.
 */
#include "FeedbackDelivery.h"

#include "CQServiceMgr.h"
#include "PrivateFiles.h"
#include "ServiceSettings.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Returned by reference so that setFeedbackPoster assigns to the very object feedbackPoster later
// reads. As a local static it is built on first use, whatever the order in which other statics
// start.
FeedbackPoster &poster()
{
    static FeedbackPoster fnPoster;
    return fnPoster;
}

QString productVersion()
{
    const CQServiceMgr *lpServices = CQServiceMgr::instance();
    IServiceProductInfo *lpInfo = lpServices ? lpServices->productInfo() : nullptr;
    return lpInfo ? lpInfo->localVersion() : QString();
}

QString systemText()
{
    const CQServiceMgr *lpServices = CQServiceMgr::instance();
    IServiceWebService *lpWeb = lpServices ? lpServices->webService() : nullptr;
    return lpWeb ? lpWeb->systemInfo() : QString();
}
}

void setFeedbackPoster(const FeedbackPoster &fnPoster)
{
    poster() = fnPoster;
}

FeedbackPoster feedbackPoster()
{
    return poster();
}

QString CFeedbackAnswer::toJson() const
{
    QJsonObject stObject;
    stObject.insert(QStringLiteral("address"), blAddress);
    stObject.insert(QStringLiteral("saved"), strSaved);
    stObject.insert(QStringLiteral("sent"), blSent);
    return QString::fromUtf8(QJsonDocument(stObject).toJson(QJsonDocument::Compact));
}

QString feedbackUploadAddress()
{
    return configuredAddress(QString::fromLatin1(kProductDataId), QLatin1String(kFeedbackUploadKey));
}

QMap<QString, QString> feedbackFields(const QString &strText)
{
    return {{QStringLiteral("advice"), strText},
            {QStringLiteral("version"), productVersion()},
            {QStringLiteral("system"), systemText()}};
}

CFeedbackAnswer keepFeedback(const QString &strText)
{
    CFeedbackAnswer stAnswer;
    // Only into a folder that is the user's alone, and only into the user's own
    // file: anything else there is set aside and a new file begun.
    const QString strFolder = privateProductFolder(QString::fromLatin1(kProductDataId));
    if (strFolder.isEmpty())
        return stAnswer;
    const QString strFile = strFolder + QLatin1Char('/') + QLatin1String(kFeedbackFileName);
    // One arg call with three strings fills the markers in a single pass, so a "%1" typed into the
    // feedback stays as written.
    const QString strEntry = QStringLiteral("==== %1  v%2 ====\n%3\n\n")
                           .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                productVersion(), strText);
    // A failed append leaves strSaved as it was, which tells the caller that nothing was kept.
    if (appendToOwnFile(strFile, strEntry.toUtf8()))
        stAnswer.strSaved = strFile;
    return stAnswer;
}
