#include "CBLLAppMenu.h"

#include "CQDlgTipSimple.h"
#include "CQDlgWebViewTARV.h"
#include "CQFileRead.h"
#include "CQJSAboutUs.h"
#include "CQJSFeedBack.h"
#include "CQJSPageParams.h"
#include "CQServiceMgr.h"
#include "CQThemeMgr.h"
#include "CQWidgetEx.h"
#include "ICompositing.h"
#include "IMainWindowFrame.h"
#include "WebPagePolicy.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPushButton>

namespace {
// The menu's style draws it inside a transparent margin that holds its shadow;
// without a compositing manager there is no shadow and no margin.
int shadowMargin()
{
    return ICompositing::current()->isRunning() ? 20 : 0;
}
}

CBLLAppMenu::CBLLAppMenu(QObject *parent)
    : QObject(parent)
{
}

CBLLAppMenu::~CBLLAppMenu() = default;

CQDlgWebViewTARV *CBLLAppMenu::feedbackDialog() const
{
    return m_lpFeedbackDialog;
}

QWidget *CBLLAppMenu::mainWindow()
{
    IMainWindowFrame *lpFrame = IMainWindowFrame::current();
    return lpFrame ? lpFrame->frameWindow() : nullptr;
}

QMenu *CBLLAppMenu::buildMenu()
{
    QString szStyle;
    if (CQThemeMgr *lpTheme = CQThemeMgr::instance())
        szStyle = CQFileRead::readFile(lpTheme->resourcePath(QStringLiteral("qss/AppMenu.qss")));

    auto *lpMenu = new QMenu(mainWindow());
    lpMenu->setObjectName(tr("appMenu"));
    lpMenu->setWindowFlags(lpMenu->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    lpMenu->setAttribute(Qt::WA_TranslucentBackground);
    if (shadowMargin() == 0)
        szStyle += QStringLiteral("#appMenu{margin:0px;}");
    lpMenu->setStyleSheet(szStyle);
    CQWidgetEx::addDropShadow(lpMenu, QPointF(0, 0), QColor(0, 0, 0, 64), 20);

    auto *lpHelp = new QAction(tr("SoftHelp"), nullptr);
    connect(lpHelp, &QAction::triggered, this, &CBLLAppMenu::sltSoftHelp);
    auto *lpUpdate = new QAction(tr("UpdateCheck"), nullptr);
    connect(lpUpdate, &QAction::triggered, this, [this]() {
        if (m_fnUpdate)
            m_fnUpdate();
    });
    auto *lpFeedBack = new QAction(tr("FeedBack"), nullptr);
    connect(lpFeedBack, &QAction::triggered, this, &CBLLAppMenu::sltFeedBack);
    auto *lpAbout = new QAction(tr("AboutUs"), nullptr);
    connect(lpAbout, &QAction::triggered, this, &CBLLAppMenu::sltAboutUs);
    auto *lpSetting = new QAction(tr("CommonSetting"), nullptr);
    connect(lpSetting, &QAction::triggered, this, &CBLLAppMenu::sigCommonSetting);
    lpMenu->addActions({lpHelp, lpUpdate, lpFeedBack, lpAbout, lpSetting});
    return lpMenu;
}

QPoint CBLLAppMenu::menuPoint(const QWidget *lpButton, const QMenu *lpMenu)
{
    if (lpButton) {
        // Under the button, the visible menu 10 pixels left of the button's edge.
        const QPoint p = lpButton->mapToGlobal(QPoint(0, 0));
        return QPoint(p.x() - shadowMargin() - 10, p.y() + lpButton->height() + 10 - shadowMargin() - 10);
    }
    // The visible menu centred on the cursor. Its width is the one it will have
    // once shown, less the margins (a menu not yet shown still has the default
    // size of a new window).
    const QPoint c = QCursor::pos();
    const int nVisibleWidth = lpMenu->sizeHint().width() - 2 * shadowMargin();
    return QPoint(c.x() - nVisibleWidth / 2 - shadowMargin(), c.y() + 20 - shadowMargin());
}

void CBLLAppMenu::sltAppMenu()
{
    QMenu *lpMenu = buildMenu();
    lpMenu->ensurePolished();
    lpMenu->exec(menuPoint(qobject_cast<QPushButton *>(sender()), lpMenu));
    // The actions have no parent: they go first, then the menu.
    const QList<QAction *> actions = lpMenu->actions();
    for (QAction *lpAction : actions)
        delete lpAction;
    delete lpMenu;
}

void CBLLAppMenu::sltSoftHelp()
{
    const CQServiceMgr *lpServices = CQServiceMgr::instance();
    if (lpServices && !openWebAddress(lpServices->settings().strTutorialUrl))
        emit sigNoAddress();
}

void CBLLAppMenu::sltAboutUs()
{
    if (!m_lpWebPageDialog)
        return;
    QPointer<CQDlgWebViewTARV> &lpHeld = *m_lpWebPageDialog;
    if (lpHeld) {
        CQDlgTipSimple stTip;
        // The tip dialog's own title speaks of updates.
        stTip.setTitle(tr("Tip"));
        stTip.setText(tr("CQDlgWebViewTARV is using"));
        stTip.setSingleButton();
        stTip.exec();
        return;
    }
    // The bridge lives as long as its dialog, so repeated visits leave nothing behind.
    auto *lpBridge = new CQJSAboutUs(this);
    lpHeld = new CQDlgWebViewTARV(mainWindow(), false);
    lpBridge->attach(lpHeld);
    lpHeld->setJSObject(lpBridge);
    lpHeld->exec();
    if (lpHeld) {
        delete lpHeld.data();
        lpHeld = nullptr;
    }
    delete lpBridge;
}

void CBLLAppMenu::sltFeedBack()
{
    if (!m_lpFeedbackDialog) {
        auto *lpBridge = new CQJSFeedBack(this);
        m_lpFeedbackDialog = new CQDlgWebViewTARV(mainWindow(), true);
        lpBridge->attach(m_lpFeedbackDialog);
        m_lpFeedbackDialog->setJSObject(lpBridge);
    } else {
        m_lpFeedbackDialog->showLoading();
        m_lpFeedbackDialog->refresh();
    }
    m_lpFeedbackDialog->exec();
    if (CQJSPageParams *lpParams = CQJSPageParams::instance())
        lpParams->clear();
}
