#pragma once

// What the tests of the program's web views share: a recorder for the
// addresses handed to the desktop, and scripts run in a page with their answer.

#include "CQJSBase.h"
#include "FormTestSupport.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

class CQDlgWebViewTARV;
class QWebEnginePage;

// Records what the program hands to the desktop for the given schemes instead
// of opening it, while it lives.
class CUrlRecorder : public QObject
{
    Q_OBJECT

public:
    explicit CUrlRecorder(const QStringList &stSchemes);
    ~CUrlRecorder() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl &stUrl) { opened.append(stUrl); }

private:
    QStringList m_stSchemes;
};

// Runs szCode in the page and waits up to 10 s for its answer (invalid without one).
QVariant runPageScript(QWebEnginePage *lpPage, const QString &szCode);
// Waits until one of the program's pages has picked up its bridge (bridge.js sets window.bridgeReady).
bool waitPageBridge(QWebEnginePage *lpPage, int nTimeoutMs = 20000);

// A bridge whose address and title bar the test chooses.
class CTestBridge : public CQJSBase
{
public:
    QString szUrl;
    bool blTitleBar = false;
    QString url() override { return szUrl; }
    QString title() override { return QStringLiteral("Test page"); }
    bool showTitleBar() override { return blTitleBar; }
};

// The address of a port nothing listens on.
QString unreachableUrl();

// The web-page dialog with lpBridge, shown; it starts loading at once.
std::unique_ptr<CQDlgWebViewTARV> openWebDialog(CQJSBase *lpBridge, bool blStale = false);
// Waits until the dialog shows its page or its error frame.
bool waitWebDialogShown(CQDlgWebViewTARV *lpDialog);
QVariant runDialogScript(CQDlgWebViewTARV *lpDialog, const QString &szCode);
bool waitDialogBridge(CQDlgWebViewTARV *lpDialog);

// Whether a file below szFolder holds stNeedle (links are not followed): where
// the engine's disk cache keeps a page it was shown.
bool anyFileHolds(const QString &szFolder, const QByteArray &stNeedle);

// Serves a page holding stMarker that a cache may keep for an hour from
// stServer (listening), shows it in lpView and waits until it has loaded;
// false when it does not.
class LocalHttpServer;
class QUIWebEngineView;
bool showCacheablePage(QUIWebEngineView *lpView, LocalHttpServer &stServer, const QByteArray &stMarker);

// main() of a web-dialog test: a device pixel ratio of 1.5 for the whole process.
#define VELMO_WEB_DIALOG_TEST_MAIN(TestObject) \
    VELMO_FORM_TEST_MAIN_AFTER(TestObject, qputenv("QT_SCALE_FACTOR", "1.5"))
