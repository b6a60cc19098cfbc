#include "WebTestSupport.h"

#include <QDesktopServices>
#include <QTest>
#include <QWebEnginePage>

#include <memory>
#include <utility>

CUrlRecorder::CUrlRecorder(const QStringList &stSchemes)
    : m_stSchemes(stSchemes)
{
    for (const QString &szScheme : m_stSchemes)
        QDesktopServices::setUrlHandler(szScheme, this, "open");
}

CUrlRecorder::~CUrlRecorder()
{
    for (const QString &szScheme : m_stSchemes)
        QDesktopServices::unsetUrlHandler(szScheme);
}

QVariant runPageScript(QWebEnginePage *lpPage, const QString &szCode)
{
    // The answer may come after the wait gave up, or when the page goes.
    auto lpAnswer = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    lpPage->runJavaScript(szCode, [lpAnswer](const QVariant &value) { *lpAnswer = {true, value}; });
    if (!QTest::qWaitFor([&] { return lpAnswer->first; }, 10000))
        qWarning("script did not answer: %s", qPrintable(szCode));
    return lpAnswer->second;
}

bool waitPageBridge(QWebEnginePage *lpPage, int nTimeoutMs)
{
    return QTest::qWaitFor([&] { return runPageScript(lpPage, QStringLiteral("window.bridgeReady === true")).toBool(); },
                           nTimeoutMs);
}
