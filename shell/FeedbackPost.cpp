/*
 * Converts the fields to UTF-8, joins them into one form body and posts it, blocking the caller.
 * Success takes a run that returned true and a status from 200 to 299, so a final 302 counts as
 * failure.
 */
#include "FeedbackPost.h"

#include "CCurlHttpPost.h"
#include "UrlCoding.h"

namespace {
constexpr int kConnectTimeoutMs = 5000;
constexpr int kTimeoutMs = 15000;
}

bool postFeedback(const QString &strAddress, const QMap<QString, QString> &stFields)
{
    std::map<std::string, std::string> stItems;
    for (auto it = stFields.cbegin(); it != stFields.cend(); ++it)
        stItems[it.key().toStdString()] = it.value().toUtf8().toStdString();
    CCurlHttpPost post(strAddress.toUtf8().toStdString(), std::string(), kConnectTimeoutMs, kTimeoutMs, false);
    // The values are encoded, so no text can add or change a field.
    post.setPostFields(buildForm(stItems, true));
    return post.run() && post.httpStatus() >= 200 && post.httpStatus() < 300;
}
