/*
 * Gathers window chores for the main window and the dialogs: theming, centring, shadows, restyling
 * and bringing to the front. The theme methods act on the object itself, while the static helpers
 * act on the widget they are given. Most of those accept null and do nothing, but
 * showWithoutShadow and setTranslucentWhenBlended need a real widget. The shadow helpers depend on
 * whether a compositing manager is running at the time of the call.
 */
#include "CQWidgetEx.h"

#include "CQThemeMgr.h"
#include "ICompositing.h"
#include "IMainWindowFrame.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>

CQWidgetEx::CQWidgetEx(QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f)
{
}

CQWidgetEx::~CQWidgetEx() = default;

void CQWidgetEx::applyThemeStyleSheet()
{
    if (CQThemeMgr *lpTheme = CQThemeMgr::instance())
        lpTheme->applyStyleSheet(this);
}

bool CQWidgetEx::applyThemeStyleSheetFor(const QString &szTheme)
{
    CQThemeMgr *lpTheme = CQThemeMgr::instance();
    // False when there is no theme manager as well as when it reports failure.
    return lpTheme && lpTheme->applyStyleSheet(this, szTheme);
}

namespace {

// Available area of the screen that holds the main window's centre; without a
// main window (or with its centre off every screen) the primary screen's.
QRect mainWindowScreenArea()
{
    QScreen *lpPrimary = QGuiApplication::primaryScreen();
    if (!lpPrimary)
        return QRect();
    IMainWindowFrame *lpFrame = IMainWindowFrame::current();
    QWidget *lpWindow = lpFrame ? lpFrame->frameWindow() : nullptr;
    if (lpWindow) {
        const QPoint stCentre = lpWindow->pos() + QPoint(qRound(lpWindow->width() / 2.0), qRound(lpWindow->height() / 2.0));
        for (QScreen *lpScreen : lpPrimary->virtualSiblings()) {
            if (lpScreen->geometry().contains(stCentre))
                return lpScreen->availableGeometry();
        }
    }
    return lpPrimary->availableGeometry();
}

} // namespace

bool CQWidgetEx::centerWidget(QWidget *lpWidget, QWidget *lpReference)
{
    if (!lpWidget)
        return false;
    // Without a reference the widget is centred on the main window's screen. The reference's
    // geometry is taken as it stands, in the coordinates of its own parent, or of the desktop for
    // a window. An area starting at 100 and 1000 wide puts a 400 wide widget at 400.
    const QRect stArea = lpReference ? lpReference->geometry() : mainWindowScreenArea();
    lpWidget->move(stArea.left() + (stArea.width() - lpWidget->width()) / 2,
                   stArea.top() + (stArea.height() - lpWidget->height()) / 2);
    return true;
}

bool CQWidgetEx::centerWidget(QWidget *lpWidget)
{
    return centerWidget(lpWidget, lpWidget ? lpWidget->parentWidget() : nullptr);
}

bool CQWidgetEx::centerOnScreen(QWidget *lpWidget, int nWidth, int nHeight)
{
    if (!qApp || !lpWidget)
        return false;
    QScreen *lpScreen = lpWidget->screen();
    if (!lpScreen || !lpScreen->geometry().isValid())
        return false;
    // Uses the whole screen, panels included, unlike centerWidget's fallback to the available
    // area. The size comes from the caller, so a widget can be placed for a size it does not have
    // yet.
    const QRect stScreen = lpScreen->geometry();
    lpWidget->move(stScreen.left() + (stScreen.width() - nWidth) / 2, stScreen.top() + (stScreen.height() - nHeight) / 2);
    return true;
}

bool CQWidgetEx::centerOnScreen(QWidget *lpWidget)
{
    return lpWidget && centerOnScreen(lpWidget, lpWidget->width(), lpWidget->height());
}

void CQWidgetEx::addDropShadow(QWidget *lpWidget, const QPointF &stOffset, const QColor &stColor, int nBlurRadius)
{
    if (!lpWidget)
        return;
    if (!ICompositing::current()->isRunning()) {
        showWithoutShadow(lpWidget);
        return;
    }
    auto *lpEffect = new QGraphicsDropShadowEffect(lpWidget);
    lpEffect->setOffset(stOffset);
    lpEffect->setColor(stColor);
    lpEffect->setBlurRadius(nBlurRadius);
    // The widget takes ownership of the effect and deletes any effect it had before.
    lpWidget->setGraphicsEffect(lpEffect);
}

void CQWidgetEx::showWithoutShadow(QWidget *lpCard)
{
    // Nothing blends a translucent window with the desktop: its clear pixels
    // would show black. The window turns opaque and keeps no margin for the shadow.
    QWidget *lpWindow = lpCard->window();
    lpWindow->setAttribute(Qt::WA_TranslucentBackground, false);
    // Setting the translucent attribute also sets this one, but clearing it does not, so it is
    // cleared separately.
    lpWindow->setAttribute(Qt::WA_NoSystemBackground, false);
    // The margin counts as room for the shadow only when the card sits directly in the window.
    QLayout *lpLayout = lpCard->parentWidget() == lpWindow ? lpWindow->layout() : nullptr;
    if (!lpLayout)
        return;
    const QMargins stMargins = lpLayout->contentsMargins();
    // Also makes a repeated call harmless: the margins are already zero, so the window does not
    // shrink again.
    if (stMargins.isNull())
        return;
    lpLayout->setContentsMargins(0, 0, 0, 0);
    const QSize stDelta(stMargins.left() + stMargins.right(), stMargins.top() + stMargins.bottom());
    // Equal limits mean a fixed size, which must stay fixed: with margins of 10 all round, 420x320
    // becomes 400x300.
    if (lpWindow->minimumSize() == lpWindow->maximumSize()) {
        lpWindow->setFixedSize(lpWindow->minimumSize() - stDelta);
        return;
    }
    // The minimum goes down before the resize, which it would otherwise hold back. A minimum of 0
    // less 20 is raised back to 0.
    lpWindow->setMinimumSize((lpWindow->minimumSize() - stDelta).expandedTo(QSize(0, 0)));
    // QWIDGETSIZE_MAX means no limit, and subtracting from it would set a real one.
    if (lpWindow->maximumWidth() < QWIDGETSIZE_MAX)
        lpWindow->setMaximumWidth(lpWindow->maximumWidth() - stDelta.width());
    if (lpWindow->maximumHeight() < QWIDGETSIZE_MAX)
        lpWindow->setMaximumHeight(lpWindow->maximumHeight() - stDelta.height());
    lpWindow->resize(lpWindow->size() - stDelta);
}

void CQWidgetEx::setTranslucentWhenBlended(QWidget *lpWindow)
{
    if (ICompositing::current()->isRunning())
        lpWindow->setAttribute(Qt::WA_TranslucentBackground);
}

bool CQWidgetEx::setDynamicProperty(QWidget *lpWidget, const QString &szName, const QString &szValue)
{
    if (!lpWidget)
        return false;
    lpWidget->setProperty(szName.toLocal8Bit().constData(), szValue);
    // Style sheet rules that select on a property are not matched again when it changes;
    // unpolishing and polishing makes the style do so.
    lpWidget->style()->unpolish(lpWidget);
    lpWidget->style()->polish(lpWidget);
    lpWidget->update();
    return true;
}

void CQWidgetEx::showAndActivate(QWidget *lpWidget)
{
    if (!lpWidget)
        return;
    QWidget *lpWindow = lpWidget->window();
    // Only the minimised bit is removed, so a maximised window comes back maximised.
    lpWindow->setWindowState((lpWindow->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    lpWindow->show();
    lpWindow->raise();
    lpWindow->activateWindow();
}

void CQWidgetEx::clearStyleSheet(QWidget *lpWidget, bool blRecursive)
{
    if (!lpWidget)
        return;
    lpWidget->setStyleSheet(QString());
    if (!blRecursive)
        return;
    // The list holds direct children of every kind, layouts too, hence the type test before the
    // cast and the recursion for deeper levels.
    for (QObject *lpChild : lpWidget->children()) {
        if (lpChild->isWidgetType())
            clearStyleSheet(static_cast<QWidget *>(lpChild), true);
    }
}
