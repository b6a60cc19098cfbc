/*
 * Gives the about page its title and its address, which the web service builds for the current
 * theme; without that service the address is empty.
 */
#include "CQJSAboutUs.h"

#include "CQServiceMgr.h"
#include "CQThemeMgr.h"

CQJSAboutUs::CQJSAboutUs(QObject *parent)
    : CQJSBase(parent)
{
}

QString CQJSAboutUs::url()
{
    const CQServiceMgr *lpServices = CQServiceMgr::instance();
    IServiceWebService *lpWeb = lpServices ? lpServices->webService() : nullptr;
    const CQThemeMgr *lpTheme = CQThemeMgr::instance();
    return lpWeb ? lpWeb->aboutUsUrl(lpTheme ? lpTheme->currentTheme() : QString()) : QString();
}

QString CQJSAboutUs::title()
{
    return tr("jstitle_aboutus");
}
