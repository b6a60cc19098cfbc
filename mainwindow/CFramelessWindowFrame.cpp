/*
 * Resizes the window by its border, switches it between normal and maximised, and keeps its look
 * and the panels on it in step with state, size and screen. A press stores the geometry and the
 * grabbed edges, handleBorderMouseMove() turns later moves into a new geometry through
 * FrameGeometry, and the release clears the edges. toggleMaximized() sets the maximised geometry
 * by hand and keeps the earlier one in normalGeometry for the way back. changeEvent() restyles the
 * button and frame when the state changes by other means. Once the advert has reported,
 * sltAdvFinished() posts the event on which eventFilter() shows the window.
 */
#include "CFramelessWindow.h"

#include "CQDlgTarvLyInviteComment.h"
#include "CQDlgTipSimple.h"
#include "CQDlgWebViewTARV.h"
#include "CStartupLoading.h"
#include "CQEventStartUpMgr.h"
#include "FrameGeometry.h"
#include "ICompositing.h"
#include "OsVersion.h"
#include "ui_CFramelessWindow.h"

#include <QCoreApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

// The frameless frame: resize border, window states, screen changes, the
// rating panel's corner and the advert area.

bool CFramelessWindow::isOnLeftBorder(const QPoint &stGlobal) const
{
    // The geometry of a top-level window is in screen coordinates, as is stGlobal, so neither
    // needs mapping; the three tests below rely on this too.
    return FrameGeometry::onLeftBorder(geometry(), stGlobal, borderWidth);
}

bool CFramelessWindow::isOnRightBorder(const QPoint &stGlobal) const
{
    return FrameGeometry::onRightBorder(geometry(), stGlobal, borderWidth);
}

bool CFramelessWindow::isOnTopBorder(const QPoint &stGlobal) const
{
    return FrameGeometry::onTopBorder(geometry(), stGlobal, borderWidth);
}

bool CFramelessWindow::isOnBottomBorder(const QPoint &stGlobal) const
{
    return FrameGeometry::onBottomBorder(geometry(), stGlobal, borderWidth);
}

int CFramelessWindow::clampGeometry(QRect &stRect) const
{
    return FrameGeometry::clampGeometry(stRect, minimumSize(), maximumSize());
}

void CFramelessWindow::mousePressEvent(QMouseEvent *event)
{
    if (isMaximized())
        return;
    // Set before the edges are looked at, so a press in the middle of the window counts as well:
    // while it lasts, moves neither change the cursor nor pick up an edge they pass over.
    borderPressed = true;
    pressGeometry = geometry();
    const FrameGeometry::Edges stEdges = FrameGeometry::edgesAt(geometry(), mapToGlobal(event->pos()), borderWidth);
    if (!stEdges.any())
        return;
    resizeTop = stEdges.top;
    resizeLeft = stEdges.left;
    resizeRight = stEdges.right;
    resizeBottom = stEdges.bottom;
    setCursor(FrameGeometry::cursorFor(stEdges));
}

void CFramelessWindow::mouseReleaseEvent(QMouseEvent *)
{
    if (isMaximized())
        return;
    borderPressed = false;
    // The cursor is reset only after a resize; a plain click leaves it as it was.
    if (resizeTop || resizeLeft || resizeRight || resizeBottom) {
        resizeTop = resizeLeft = resizeRight = resizeBottom = false;
        setCursor(Qt::ArrowCursor);
    }
}

// Double clicks on the window itself do nothing; the title bar has its own.
void CFramelessWindow::mouseDoubleClickEvent(QMouseEvent *) {}

bool CFramelessWindow::handleBorderMouseMove(QMouseEvent *lpEvent)
{
    if (isMaximized())
        return false;
    if (!borderPressed) {
        // With no button down the move just updates the cursor, and false lets the widget under
        // the pointer have it as well.
        const FrameGeometry::Edges stEdges = FrameGeometry::edgesAt(geometry(), lpEvent->globalPos(), borderWidth);
        if (!stEdges.any())
            resizeTop = resizeLeft = resizeRight = resizeBottom = false;
        setCursor(FrameGeometry::cursorFor(stEdges));
        return false;
    }
    // The edges stored at the press count, not those under the pointer now. A quick drag of the
    // right edge may put the pointer 40 pixels outside the border, and the right edge still
    // follows.
    FrameGeometry::Edges stGrabbed;
    stGrabbed.top = resizeTop;
    stGrabbed.left = resizeLeft;
    stGrabbed.right = resizeRight;
    stGrabbed.bottom = resizeBottom;
    if (!stGrabbed.any())
        return false;
    FrameGeometry::Drag stDrag;
    stDrag.geometry = geometry();
    stDrag.local = lpEvent->pos();
    stDrag.global = lpEvent->globalPos();
    stDrag.pressGeometry = pressGeometry;
    stDrag.border = borderWidth;
    stDrag.minimum = minimumSize();
    stDrag.maximum = maximumSize();
    // No rectangle means the geometry stays, yet the move is consumed all the same because it
    // belongs to the drag.
    if (const std::optional<QRect> stRect = FrameGeometry::resizedGeometry(stGrabbed, stDrag))
        setGeometry(*stRect);
    return true;
}

void CFramelessWindow::setFrameStyle(bool, bool blNormal)
{
    if (isWindows7() || !ui)
        return;
    // The normal window gives up a band of borderWidth on each side: with a width of 8 the content
    // is 16 narrower and lower than the window. Maximised, the content reaches the edges.
    const int nMargin = blNormal ? borderWidth : 0;
    ui->uiFrame->layout()->setContentsMargins(nMargin, nMargin, nMargin, nMargin);
    // The border band holds a translucent shadow; with nothing to blend it
    // with the desktop it would show black, so it is painted plainly.
    QString szStyle = blNormal ? QStringLiteral("normal") : QStringLiteral("max");
    if (blNormal && !ICompositing::current()->isRunning())
        szStyle = QStringLiteral("opaque");
    setDynamicProperty(ui->uiFrame, QStringLiteral("qstyle"), szStyle);
}

void CFramelessWindow::setMaxButtonStyle(bool blOfferMaximise)
{
    if (!ui)
        return;
    QPushButton *lpButton = ui->btnMax;
    // A Qt style sheet does not look at a property again when it changes, so the button is taken
    // out of the style and put back; without this it would keep its old picture.
    lpButton->style()->unpolish(lpButton);
    lpButton->setProperty("qstyle", blOfferMaximise ? QStringLiteral("max") : QStringLiteral("restore"));
    lpButton->setToolTip(blOfferMaximise ? tr("tipMaximize") : tr("tipRestore"));
    lpButton->style()->polish(lpButton);
    // No border press survives the change of state.
    QCoreApplication::postEvent(this, new QMouseEvent(QEvent::MouseButtonRelease, lpButton->pos(), Qt::LeftButton,
                                                      Qt::LeftButton, Qt::NoModifier));
}

void CFramelessWindow::toggleMaximized()
{
    if (isMaximized()) {
        setMaxButtonStyle(true);
        showNormal();
        overrideWindowState(Qt::WindowNoState);
        // Back where it was: the maximised geometry was set by hand, so a window
        // manager may restore the window anywhere (at the screen's corner).
        setGeometry(normalGeometry);
        return;
    }
    // Must be stored before showMaximized(), after which geometry() may already be the maximised
    // one.
    normalGeometry = geometry();
    showMaximized();
    if (QScreen *lpScreen = screen())
        setGeometry(lpScreen->availableGeometry());
    // Sets the state Qt reports after the geometry was set by hand: the mouse handlers and the
    // next toggle all go by isMaximized().
    overrideWindowState(Qt::WindowMaximized);
    setMaxButtonStyle(false);
    setFrameStyle(true, false);
    // The button moves away from under a pointer that stands still, so it is told to drop its
    // hover look. sendEvent() delivers at once and does not take ownership, which is why the event
    // may live on the stack.
    QEvent stLeave(QEvent::Leave);
    QCoreApplication::sendEvent(ui->btnMax, &stLeave);
    moveTarvLyInviteComment();
}

void CFramelessWindow::on_btnMax_clicked()
{
    toggleMaximized();
}

void CFramelessWindow::on_btnMini_clicked()
{
    setWindowState(Qt::WindowMinimized);
}

void CFramelessWindow::on_uiTitleBar_doubleClicked()
{
    const Qt::WindowStates emState = windowState();
    // A window that is merely minimised fits neither test and is left alone.
    if (emState == Qt::WindowNoState || (emState & (Qt::WindowFullScreen | Qt::WindowMaximized)))
        toggleMaximized();
}

void CFramelessWindow::on_btnClose_clicked()
{
    auto *lpTip = new CQDlgTipSimple(this);
    lpTip->setTitle(tr("Tip"));
    lpTip->setText(tr("Are you sure you want to close the client?"));
    // Blocks in an event loop of its own until answered. Dismissing the dialog with Escape counts
    // as a rejection and keeps the window open.
    const int nResult = lpTip->exec();
    lpTip->deleteLater();
    if (nResult == QDialog::Accepted)
        closeWindow();
}

void CFramelessWindow::changeEvent(QEvent *event)
{
    if (event->type() != QEvent::WindowStateChange) {
        CQWidgetEx::changeEvent(event);
        return;
    }
    // The state is a set of flags: minimised from maximised still takes the second branch, while
    // minimised alone takes neither and keeps the present look.
    if (windowState() == Qt::WindowNoState) {
        setMaxButtonStyle(true);
        setFrameStyle(true, true);
    } else if (windowState() & Qt::WindowMaximized) {
        setMaxButtonStyle(false);
        setFrameStyle(true, false);
    }
    event->ignore();
}

void CFramelessWindow::onApplicationStateChanged(Qt::ApplicationState emState)
{
    // Going through setFrameStyle() again also asks anew whether compositing runs, so a normal
    // window picks up a change when the application's state changes.
    if (windowState() == Qt::WindowNoState)
        setFrameStyle(emState == Qt::ApplicationActive, true);
    else if (windowState() & Qt::WindowMaximized)
        setFrameStyle(emState == Qt::ApplicationActive, false);
}

bool CFramelessWindow::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    return QWidget::nativeEvent(eventType, message, result);
}

void CFramelessWindow::sltDpiChangeHandled(int) {}

void CFramelessWindow::sltDpiChangeHandled(QRect)
{
    // A change on another screen is ignored. When the sender is not a screen there is nothing to
    // compare, and the handling goes on.
    auto *lpScreen = qobject_cast<QScreen *>(sender());
    if (lpScreen && lpScreen != screen())
        return;
    // Before the first change no size was saved: keep the size the window had,
    // not the minimum size adjustSize() may fall back to.
    if (!savedSize.isValid())
        savedSize = size();
    // The size is changed and then set back, so that the layout is worked out again while the
    // window ends at its saved size. That size is read back afterwards because the minimum or
    // maximum may have altered it.
    adjustSize();
    repaint();
    resize(savedSize);
    savedSize = size();
    activateWindow();
    setFocus();
    if (webPageDialog)
        webPageDialog->sltContentsSizeChanged(webPageDialog->getUi().webEngineView->size());
}

void CFramelessWindow::sltAdjustDpiHandle()
{
    // Each branch passes through the other state and returns, which makes the window take its
    // geometry again without a lasting change of state.
    if (isMaximized()) {
        showNormal();
        showMaximized();
        if (QScreen *lpScreen = screen())
            setGeometry(lpScreen->availableGeometry());
        overrideWindowState(Qt::WindowMaximized);
        return;
    }
    showMaximized();
    showNormal();
    overrideWindowState(Qt::WindowNoState);
}

void CFramelessWindow::moveTarvLyInviteComment()
{
    CQDlgTarvLyInviteComment *lpPanel = CQDlgTarvLyInviteComment::instance();
    if (!lpPanel)
        return;
    int dx = 5;
    int dy = 35;
    // Outside the maximised state the visible frame lies one border width inside the window.
    if (!isMaximized() && !isWindows7()) {
        // With a border of 8, a window 1000 wide and a panel 300 wide, dx is 13 and the panel's x
        // is 687; maximised it would be 695.
        dx += borderWidth;
        dy += borderWidth;
    }
    const QRect stRect = rect();
    lpPanel->move(stRect.x() + stRect.width() - lpPanel->width() - dx,
                  stRect.y() + stRect.height() - lpPanel->height() - dy);
}

void CFramelessWindow::sizeAdvertArea()
{
    // Mask and advert get one size, 10 narrower than their area, so an area 310 wide gives 300.
    const QSize stSize(ui->uiWebLayout->width() - 10, ui->uiWebLayout->height());
    ui->ad_mask->resize(stSize);
    ui->webAdv->resize(stSize);
}

void CFramelessWindow::paintEvent(QPaintEvent *event)
{
    CQWidgetEx::paintEvent(event);
    // Resizes that come before the first paint skip the advert, as its area may not be laid out
    // yet; this call makes up for them.
    if (!firstPaintDone && ui) {
        firstPaintDone = true;
        sizeAdvertArea();
    }
}

void CFramelessWindow::resizeEvent(QResizeEvent *event)
{
    CQWidgetEx::resizeEvent(event);
    if (firstPaintDone && ui)
        sizeAdvertArea();
    moveTarvLyInviteComment();
}

void CFramelessWindow::sltAdvFinished(bool isOK)
{
    // After a failed load the mask stays, but the progress and the event go out regardless, so the
    // window also appears without an advert.
    if (isOK && ui)
        ui->ad_mask->hide();
    CStartupLoading::instance()->sendProgress(100);
    // Posted, not sent: the event is handled from the event loop after this slot has returned, and
    // Qt deletes it.
    QCoreApplication::postEvent(this, new CQEventUIInitialize());
}
