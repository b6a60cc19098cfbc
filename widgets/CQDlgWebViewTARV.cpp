/*
 * Switches one dialog between a loading page, the web page and an error page. setJSObject supplies
 * the address and title and must come before the form's blank page finishes loading, because that
 * first loadFinished starts the real load. Later results choose between page and error in
 * sltLoadFinished, while the page's size reports set the dialog's size. Loads begun through
 * loadUrl also restart the stale timer when they finish, and refresh uses the resulting flag to
 * decide whether to clear the cache first.
 */
#include "CQDlgWebViewTARV.h"

#include "CQJSBase.h"
#include "CQThemeMgr.h"
#include "CQWebPage.h"
#include "CQWidgetEx.h"
#include "ICompositing.h"
#include "OsVersion.h"

#include <QMovie>
#include <QScreen>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace {
// The first dialog of the process starts from an empty cache and no cookies.
bool firstDialogPending = true;
constexpr int kLoadingSide = 160;
constexpr QSize kErrorSize(448, 308);
}

CQDlgWebViewTARV::CQDlgWebViewTARV(QWidget *parent, bool blStaleTimer)
    : CQDialogEx(parent)
{
    ui.setupUi(this);
    applyThemeStyleSheet();
    staleTimerEnabled = blStaleTimer;

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);

    movie = new QMovie(this);
    if (CQThemeMgr *lpTheme = CQThemeMgr::instance())
        movie->setFileName(lpTheme->themeFilePath(QStringLiteral("gif/loading_dotted_1.gif")));
    ui.uiGif->setMovie(movie);
    movie->start();

    // The flag is shared by all dialogs of the process, so later ones keep the cache and cookies
    // of earlier ones.
    if (firstDialogPending) {
        clearCacheAndCookies();
        firstDialogPending = false;
    }

    // Created before installPage, which hands the channel to the page.
    channel = new QWebChannel(this);
    installPage();

    ui.webEngineView->setStyleSheet(QStringLiteral("background-color:transparent;"));
    ui.webEngineView->setAttribute(Qt::WA_TranslucentBackground);
    ui.webEngineView->setContextMenuPolicy(Qt::NoContextMenu);

    connect(ui.webEngineView, SIGNAL(loadFinished(bool)), this, SLOT(sltLoadFinished(bool)));
    connect(this, SIGNAL(finished(int)), this, SLOT(sltfinished()));

    showLoadingPage();

    // Nothing blends the shadow band with the desktop: a plain card, no band.
    if ((isWindows7() && !isDesktopCompositionEnabled()) || !ICompositing::current()->isRunning()) {
        ui.uiFrame->setStyleSheet(QStringLiteral("#uiFrame{background-color: transparent;border-width:10;"
                                                 "border-image: url(:/theme_default/imgs/global/win7_bg.png)}"));
        ui.uiFrame->layout()->setContentsMargins(0, 0, 0, 0);
    }
}

CQDlgWebViewTARV::~CQDlgWebViewTARV()
{
    if (staleTimer) {
        staleTimer->stop();
        staleTimer->deleteLater();
    }
    staleTimerEnabled = false;
}

// Without an argument the view keeps its present page. Channel, background and the size signal
// belong to the page and not to the view, so each new page has to be set up again here.
void CQDlgWebViewTARV::installPage(QWebEnginePage *lpPage)
{
    if (lpPage)
        ui.webEngineView->setPage(lpPage);
    QWebEnginePage *lpCurrent = ui.webEngineView->page();
    lpCurrent->setWebChannel(channel);
    lpCurrent->setBackgroundColor(Qt::transparent);
    connect(lpCurrent, SIGNAL(contentsSizeChanged(QSizeF)), this, SLOT(sltContentsSizeChanged(QSizeF)));
}

void CQDlgWebViewTARV::setJSObject(CQJSBase *lpBridge)
{
    bridge = lpBridge;
    if (!bridge)
        return;
    // These are copies: a later change in the bridge shows only after another call. A null bridge
    // leaves the former address and title in place.
    url = bridge->url();
    title = bridge->title();
    showTitleBar = bridge->showTitleBar();
    channel->registerObject(bridge->channelObjectName(), bridge);
}

bool CQDlgWebViewTARV::showsAllowedPage() const
{
    return ui.webEngineView->showsAllowedPage();
}

void CQDlgWebViewTARV::showLoadingPage()
{
    setFixedSize(kLoadingSide, kLoadingSide);
    CQWidgetEx::centerWidget(this);
    ui.uiTitle->hide();
    ui.uiLine->hide();
    ui.uiErrorFrame->hide();
    ui.webEngineView->hide();
    ui.uiLoading->show();
}

void CQDlgWebViewTARV::startLoad()
{
    // Without an address nothing happens, and whatever is on screen stays.
    if (url.isEmpty())
        return;
    setWindowTitle(title);
    ui.labAppTilte->setText(title);
    showLoadingPage();
    movie->start();
    loadUrl(url);
}

void CQDlgWebViewTARV::loadUrl(const QString &szUrl)
{
    ui.webEngineView->loadHome(QUrl(szUrl, QUrl::TolerantMode));
    // Marks a load asked for by this class; restartStaleTimer uses the mark up. Links followed
    // within the page and reloadFromBridge do not set it.
    urlJustSet = true;
}

void CQDlgWebViewTARV::sltLoadFinished(bool blOK)
{
    if (!firstLoadDone) {
        // The form's blank page: whatever its result, the real load starts now.
        firstLoadDone = true;
        startLoad();
        return;
    }
    // A navigation that was refused or went nowhere leaves the shown page as it was.
    if (!blOK && !ui.webEngineView->isHidden() && ui.webEngineView->url() == shownUrl)
        return;
    // A failure gets this far when the view is hidden, as it is behind the loading page, or when
    // its address has changed.
    if (blOK) {
        shownUrl = ui.webEngineView->url();
        ui.uiTitle->setVisible(showTitleBar);
        ui.uiLine->setVisible(showTitleBar);
        ui.webEngineView->show();
        ui.uiLoading->hide();
        ui.uiErrorFrame->hide();
    } else {
        // The error page shows the title bar even if the bridge has turned it off.
        ui.uiTitle->show();
        ui.uiLine->show();
        ui.uiErrorFrame->show();
        ui.webEngineView->hide();
        ui.uiLoading->hide();
        // Only the error page is sized here; a loaded page gets its size from
        // sltContentsSizeChanged.
        setFixedSize(kErrorSize);
    }
    restartStaleTimer();
    CQWidgetEx::centerWidget(this);
}

// The five minutes run from the end of the last load begun by loadUrl. If one finishes at minute 0
// and another at minute 3, the dialog turns stale at minute 8; a link followed at minute 3 leaves
// it at minute 5. The stale flag itself is cleared only by refresh.
void CQDlgWebViewTARV::restartStaleTimer()
{
    if (!staleTimerEnabled)
        return;
    if (!staleTimer) {
        staleTimer = new QTimer(this);
        connect(staleTimer, &QTimer::timeout, this, [this] {
            stale = true;
            // QTimer repeats by default; stopping it makes this a single shot.
            staleTimer->stop();
        });
    }
    if (urlJustSet) {
        staleTimer->stop();
        staleTimer->start(kStaleAfterMs);
        urlJustSet = false;
    }
}

void CQDlgWebViewTARV::sltContentsSizeChanged(QSizeF size)
{
    const QScreen *lpScreen = screen();
    const qreal r = lpScreen ? lpScreen->devicePixelRatio() : 1.0;
    if (r > 1.0)
        size /= r;
    // The dialog changes by the difference between contents and view, which leaves room for the
    // title bar and margins. At a ratio of 1.5, contents of 1200 x 900 become 800 x 600; with a
    // view of 780 x 560 the dialog grows by 20 x 40.
    const QRect stView = ui.webEngineView->rect();
    const int dw = int(size.width() - stView.width());
    const int dh = int(size.height() - stView.height());
    setFixedSize(width() + dw, height() + dh);
    CQWidgetEx::centerWidget(this);
    if (!lpScreen)
        return;
    const QRect stAvailable = lpScreen->availableGeometry();
    if (y() + height() > stAvailable.height())
        move(x(), stAvailable.height() - height());
    if (x() < stAvailable.x())
        move(stAvailable.x(), y());
}

void CQDlgWebViewTARV::showLoading()
{
    showLoadingPage();
}

// Asks the bridge for its address again and loads it in a brand-new page, which must be installed
// before loadUrl or the load would start in the old one. The loading page is not raised here;
// showLoading does that.
void CQDlgWebViewTARV::reloadPage()
{
    url = bridge ? bridge->url() : QString();
    installPage(new CQWebPage(ui.webEngineView));
    setJSObject(bridge);
    loadUrl(url);
}

void CQDlgWebViewTARV::refresh()
{
    if (stale) {
        // Cleared before the reload, so that the new page cannot be served from the old cache.
        clearCacheAndCookies();
        reloadPage();
        stale = false;
    } else {
        reloadPage();
    }
}

// Reloads what the view shows now; the address fetched here is used by the next startLoad.
void CQDlgWebViewTARV::reloadFromBridge()
{
    url = bridge ? bridge->url() : QString();
    ui.webEngineView->reload();
}

// Acts on the profile, so other pages that share it lose their cache and cookies too.
void CQDlgWebViewTARV::clearCacheAndCookies()
{
    QWebEngineProfile *lpProfile = ui.webEngineView->page()->profile();
    lpProfile->clearHttpCache();
    lpProfile->cookieStore()->deleteAllCookies();
}

void CQDlgWebViewTARV::sltfinished()
{
    // Nothing to do for the bridges of the about and feedback pages.
}

// Connected through its name by setupUi, so renaming the slot or the button breaks the link
// without a compile error.
void CQDlgWebViewTARV::on_btnClose_pressed()
{
    done(0);
}

void CQDlgWebViewTARV::on_uiErrorRefresh_pressed()
{
    // Tries the stored address again without asking the bridge for a new one.
    startLoad();
}

void CQDlgWebViewTARV::done(int nResult)
{
    ui.webEngineView->close();
    CQDialogEx::done(nResult);
}

void CQDlgWebViewTARV::resizeEvent(QResizeEvent *event)
{
    CQDialogEx::resizeEvent(event);
    // Every resize recentres the dialog and drops an earlier position, which is why
    // sltContentsSizeChanged makes its own moves after resizing.
    CQWidgetEx::centerWidget(this);
}
