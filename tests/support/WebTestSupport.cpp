#include "WebTestSupport.h"

#include "CQDlgWebViewTARV.h"
#include "QUIWebEngineView.h"

#include <QDesktopServices>
#include <QTcpServer>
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

QString unreachableUrl()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 nPort = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1/gone").arg(nPort);
}

std::unique_ptr<CQDlgWebViewTARV> openWebDialog(CQJSBase *lpBridge, bool blStale)
{
    auto lpDialog = std::make_unique<CQDlgWebViewTARV>(nullptr, blStale);
    lpBridge->attach(lpDialog.get());
    lpDialog->setJSObject(lpBridge);
    lpDialog->show();
    return lpDialog;
}

bool waitWebDialogShown(CQDlgWebViewTARV *lpDialog)
{
    const Ui_CQDlgWebViewTARV ui = lpDialog->getUi();
    return QTest::qWaitFor([&] { return !ui.webEngineView->isHidden() || !ui.uiErrorFrame->isHidden(); }, 20000);
}

QVariant runDialogScript(CQDlgWebViewTARV *lpDialog, const QString &szCode)
{
    return runPageScript(lpDialog->getUi().webEngineView->page(), szCode);
}

bool waitDialogBridge(CQDlgWebViewTARV *lpDialog)
{
    return waitPageBridge(lpDialog->getUi().webEngineView->page(), 10000);
}
