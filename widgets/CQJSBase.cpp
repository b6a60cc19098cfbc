/*
 * Gives a hosted page slots to close its dialog, read system information and run script, all of
 * which do nothing unless pageAllowed() agrees. attach() has to come first, as it supplies the
 * dialog and wires up the script signal.
 */
#include "CQJSBase.h"

#include "CQDlgWebViewTARV.h"
#include "CQServiceMgr.h"
#include "QUIWebEngineView.h"
#include "ui_CQDlgWebViewTARV.h"

#include <QWebEnginePage>

CQJSBase::CQJSBase(QObject *parent)
    : QObject(parent)
{
}

CQJSBase::~CQJSBase() = default;

CQDlgWebViewTARV *CQJSBase::dialog() const
{
    return m_lpDialog;
}

QString CQJSBase::channelObjectName()
{
    return QStringLiteral("tarvPay");
}

bool CQJSBase::showTitleBar()
{
    return false;
}

void CQJSBase::attach(CQDlgWebViewTARV *lpDialog)
{
    m_lpDialog = lpDialog;
    // The bridge listens to its own signal, so a subclass runs script by emitting it. The unique
    // connection keeps a second attach() from running each script twice.
    connect(this, SIGNAL(sigClientCallInstallJS(QString)), this, SLOT(sltClientCallInstallJS(QString)),
            Qt::UniqueConnection);
}

void CQJSBase::sltWebClose(int nResult)
{
    if (pageAllowed())
        m_lpDialog->done(nResult);
}

void CQJSBase::sltWebClick(QString)
{
    // The page reports its clicks; the program keeps nothing of them.
}

QString CQJSBase::sltGetSystemInfo()
{
    if (!pageAllowed())
        return QString();
    const CQServiceMgr *lpServices = CQServiceMgr::instance();
    IServiceWebService *lpWeb = lpServices ? lpServices->webService() : nullptr;
    return lpWeb ? lpWeb->systemInfo() : QString();
}

void CQJSBase::sltClientCallInstallJS(QString szJSCode)
{
    if (pageAllowed())
        m_lpDialog->getUi().webEngineView->page()->runJavaScript(szJSCode);
}

bool CQJSBase::pageAllowed() const
{
    // The QPointer turns null when the dialog is destroyed, so this is then false.
    return m_lpDialog && m_lpDialog->showsAllowedPage();
}
