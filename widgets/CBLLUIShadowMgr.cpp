/*
 * Keeps at most one shade over the main window: a push from the dialog registry creates it, and a
 * pop removes it once the registry counts no shown dialog.
 */
#include "CBLLUIShadowMgr.h"

#include "CQDialogExMgr.h"
#include "CQWidgetShadow.h"
#include "IMainWindowFrame.h"

#include <QWidget>

CBLLUIShadowMgr::CBLLUIShadowMgr(QObject *parent)
    : QObject(parent)
{
    if (CQDialogExMgr *lpRegistry = CQDialogExMgr::instance()) {
        connect(lpRegistry, &CQDialogExMgr::sigDlgPush, this, &CBLLUIShadowMgr::sltDlgPush);
        connect(lpRegistry, &CQDialogExMgr::sigDlgPop, this, &CBLLUIShadowMgr::sltDlgPop);
    }
}

CBLLUIShadowMgr::~CBLLUIShadowMgr()
{
    // The shade belongs to the main window, so it outlives this object if the registry still
    // counts dialogs.
    sltDlgPop();
}

CQWidgetShadow *CBLLUIShadowMgr::shade() const
{
    return m_lpShade;
}

void CBLLUIShadowMgr::sltDlgPush()
{
    if (m_lpShade)
        return;
    IMainWindowFrame *lpFrame = IMainWindowFrame::current();
    QWidget *lpWindow = lpFrame ? lpFrame->frameWindow() : nullptr;
    // Without a main window there is nothing to dim.
    if (!lpWindow)
        return;
    const int nMargin = lpFrame->frameMargin();
    // A margin of 10 makes an 800x600 window give a 780x580 shade at (10, 10).
    const QRect stRect = lpWindow->rect().adjusted(nMargin, nMargin, -nMargin, -nMargin);
    m_lpShade = new CQWidgetShadow(lpWindow);
    m_lpShade->setGeometry(stRect);
    m_lpShade->show();
}

void CBLLUIShadowMgr::sltDlgPop()
{
    if (!m_lpShade)
        return;
    CQDialogExMgr *lpRegistry = CQDialogExMgr::instance();
    // Nested dialogs share the shade, so only the last pop may remove it.
    if (lpRegistry && lpRegistry->count() != 0)
        return;
    m_lpShade->hide();
    delete m_lpShade.data();
    m_lpShade = nullptr;
}
