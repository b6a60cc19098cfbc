#pragma once

#include "CQDialogEx.h"
#include "ui_CQDlgWebViewTARV.h"

#include <QSizeF>
#include <QString>
#include <QUrl>

class CQJSBase;
class QMovie;
class QTimer;
class QWebChannel;
class QWebEnginePage;

// The dialog that shows the service's web pages (about, feedback). It
// publishes one bridge to the page through a web channel, shows a small
// loading page until the page has loaded, then the page sized to its content
// or an error page with a refresh button. Made with a stale timer, it turns
// stale five minutes after its last finished load, and its next refresh
// starts with an empty HTTP cache and no cookies.
class CQDlgWebViewTARV : public CQDialogEx
{
    Q_OBJECT

public:
    static constexpr int kStaleAfterMs = 300000;

    CQDlgWebViewTARV(QWidget *parent, bool staleTimer);
    ~CQDlgWebViewTARV() override;

    // The bridge must already be attached to this dialog.
    void setJSObject(CQJSBase *lpBridge);
    CQJSBase *jsObject() const { return bridge; }
    Ui_CQDlgWebViewTARV getUi() const { return ui; }

    void showLoading();
    void refresh();
    void reloadPage();
    void startLoad();
    void loadUrl(const QString &szUrl);
    void clearCacheAndCookies();
    void reloadFromBridge();

    bool isStale() const { return stale; }
    // Whether the view shows a page of the origin it was asked to load.
    bool showsAllowedPage() const;

    void done(int nResult) override;

public slots:
    void sltLoadFinished(bool blOK);
    void sltContentsSizeChanged(QSizeF size);
    void sltfinished();
    void on_btnClose_pressed();
    void on_uiErrorRefresh_pressed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void installPage(QWebEnginePage *lpPage = nullptr);
    void restartStaleTimer();
    // Loading page: 160 x 160, animation, nothing else.
    void showLoadingPage();

    Ui_CQDlgWebViewTARV ui;
    QWebChannel *channel = nullptr;
    CQJSBase *bridge = nullptr; // not owned
    QString url;
    QString title;
    bool firstLoadDone = false;
    QMovie *movie = nullptr;
    bool showTitleBar = true;
    bool stale = false;
    QTimer *staleTimer = nullptr;
    bool staleTimerEnabled = false;
    bool urlJustSet = false;
    QUrl shownUrl; // the page last shown after a finished load
};
