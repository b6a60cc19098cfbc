/*
 * Drives web pages and the web dialog from a test while the event loop keeps running. Page scripts
 * answer asynchronously, so runPageScript turns the callback into a return value, and the bridge
 * waits and dialog helpers build on it. The remaining helpers provide a refused address, a
 * cacheable page from a local server and a search of files on disk.
 */
#include "WebTestSupport.h"

#include "CQDlgWebViewTARV.h"
#include "LocalHttpServer.h"
#include "QUIWebEngineView.h"

#include <QDesktopServices>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebEnginePage>

#include <memory>
#include <utility>

CUrlRecorder::CUrlRecorder(const QStringList &stSchemes)
    : m_stSchemes(stSchemes)
{
    // The handlers are process-wide, so the destructor has to take them back before this object
    // goes.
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
    // On a timeout the variant is still invalid, which toBool() reads as false.
    if (!QTest::qWaitFor([&] { return lpAnswer->first; }, 10000))
        qWarning("script did not answer: %s", qPrintable(szCode));
    return lpAnswer->second;
}

bool waitPageBridge(QWebEnginePage *lpPage, int nTimeoutMs)
{
    // Each poll may itself wait up to 10 s for its script, so the whole wait can outlast
    // nTimeoutMs.
    return QTest::qWaitFor([&] { return runPageScript(lpPage, QStringLiteral("window.bridgeReady === true")).toBool(); },
                           nTimeoutMs);
}

QString unreachableUrl()
{
    // Port 0 lets the system choose a free port; once the server is closed, a connection to it is
    // refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 nPort = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1/gone").arg(nPort);
}

std::unique_ptr<CQDlgWebViewTARV> openWebDialog(CQJSBase *lpBridge, bool blStale)
{
    auto lpDialog = std::make_unique<CQDlgWebViewTARV>(nullptr, blStale);
    // The bridge is attached and set before show(), because loading starts with it.
    lpBridge->attach(lpDialog.get());
    lpDialog->setJSObject(lpBridge);
    lpDialog->show();
    return lpDialog;
}

bool waitWebDialogShown(CQDlgWebViewTARV *lpDialog)
{
    const Ui_CQDlgWebViewTARV ui = lpDialog->getUi();
    // isHidden() tells each widget's own state, whatever its parents' visibility is.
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

bool anyFileHolds(const QString &szFolder, const QByteArray &stNeedle)
{
    QDirIterator it(szFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile stFile(it.next());
        // A file that cannot be opened is passed over, not reported.
        if (stFile.open(QIODevice::ReadOnly) && stFile.readAll().contains(stNeedle))
            return true;
    }
    return false;
}

bool showCacheablePage(QUIWebEngineView *lpView, LocalHttpServer &stServer, const QByteArray &stMarker)
{
    stServer.setResponse("/page", 200, "<html><body>" + stMarker + "</body></html>", "text/html");
    stServer.setExtraHeaders("/page", "Cache-Control: max-age=3600\r\n");
    // The spy exists before the load starts, so an early finish is not missed.
    QSignalSpy stLoaded(lpView, &QWebEngineView::loadFinished);
    lpView->loadHome(QUrl(stServer.url("/page")));
    // The signal's argument is read only after the wait succeeded; it tells whether the load
    // worked.
    return QTest::qWaitFor([&] { return !stLoaded.isEmpty(); }, 30000) && stLoaded.first().first().toBool();
}
