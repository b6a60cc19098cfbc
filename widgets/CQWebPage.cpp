/*
 * Passes each navigation request to judgeNavigation together with the home address, and turns the
 * verdict into the engine's yes or no.
 */
#include "CQWebPage.h"

#include "WebPagePolicy.h"

CQWebPage::CQWebPage(QObject *parent)
    : QWebEnginePage(parent)
{
}

CQWebPage::CQWebPage(QWebEngineProfile *lpProfile, QObject *parent)
    : QWebEnginePage(lpProfile, parent)
{
}

bool CQWebPage::showsAllowedPage() const
{
    return isAllowedPage(m_stHome, url());
}

bool CQWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    switch (judgeNavigation(m_stHome, url, type == NavigationTypeLinkClicked, isMainFrame)) {
    case EmNavigation::Accept:
        return true;
    case EmNavigation::OpenExternally:
        // The address leaves percent-encoded, and returning false keeps this view on its present
        // page.
        openWebAddress(url.toString(QUrl::FullyEncoded));
        return false;
    case EmNavigation::Block:
        break;
    }
    return false;
}
