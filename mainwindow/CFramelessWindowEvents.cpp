/*
 * Looks at events before their widgets get them, starts an operation from the keyboard and takes
 * files dropped on the list. The order in eventFilter() matters: two event managers may consume an
 * event first, then the initialize event shows the window, and from there on ui is needed. Mouse
 * events next drive the border resizing, which shares borderPressed with the press and release
 * handlers, and after that the help tips and two click targets get their turn. What no step
 * consumes goes to the base filter. A drop passes dragEnterEvent() and dragMoveEvent() before
 * dropEvent() hands its URLs to addUrls().
 */
#include "CFramelessWindow.h"

#include "CHelpTipBubble.h"
#include "CQEventStartUpMgr.h"
#include "CQEventTarvMgr.h"
#include "CStartupLoading.h"
#include "HelpTipPlacement.h"
#include "KeyRouting.h"
#include "OperParamStore.h"
#include "ReadingOrder.h"
#include "ui_CFramelessWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>

// The application-wide event filter, keys and drops.

bool CFramelessWindow::isPointerButton(QObject *watched) const
{
    // Reads ui without a check, so it may be called only after eventFilter() has found ui set. A
    // null watched, as widgetAt() gives outside the application's windows, matches no button.
    for (QObject *lpButton : std::initializer_list<QObject *>{ui->btnMax, ui->btnMini, ui->btnClose, ui->btnAppMenu,
                                                             ui->btnOfficeWeb, ui->btnOnlineKeFu, ui->btnUpDate}) {
        if (watched == lpButton)
            return true;
    }
    return false;
}

bool CFramelessWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Both managers are asked before the ui check, so they also see events that arrive while ui is
    // null. An event they consume reaches neither the border handling nor the widget.
    if (CQEventStartUpMgr *lpStartUp = CQEventStartUpMgr::instance()) {
        if (lpStartUp->handleEvent(event))
            return true;
    }
    if (CQEventTarvMgr *lpEvents = CQEventTarvMgr::instance()) {
        if (lpEvents->handleEvent(event))
            return true;
    }
    const QEvent::Type emType = event->type();
    if (emType == static_cast<QEvent::Type>(UIInitializeEvent)) {
        // The advert view reports every load; only the first report shows the window.
        if (!uiInitializeHandled) {
            uiInitializeHandled = true;
            CStartupLoading::instance()->sendProgress(100);
            CStartupLoading::instance()->sendExit();
            show();
            if (CQEventStartUpMgr *lpStartUp = CQEventStartUpMgr::instance())
                lpStartUp->dispatchEvent(this, true);
        }
        // Later reports are consumed too, though they change nothing.
        return true;
    }
    if (!ui)
        return QObject::eventFilter(watched, event);

    switch (emType) {
    case QEvent::MouseMove:
        // Has to come before the hand cursor below: on an unpressed move it sets the cursor for
        // the border, which the hand then replaces over a button. It returns true only while a
        // grabbed edge is dragged, and then the widget under the pointer does not see the move.
        if (handleBorderMouseMove(static_cast<QMouseEvent *>(event)))
            return true;
        // A move the button leaves to its parents reaches this filter again;
        // the pointer stays a hand for as long as it is over the button.
        if (isPointerButton(watched) ||
            isPointerButton(QApplication::widgetAt(static_cast<QMouseEvent *>(event)->globalPos())))
            setCursor(Qt::PointingHandCursor);
        break;
    case QEvent::MouseButtonPress:
        if (watched == this || watched->objectName() == QLatin1String("uiTitleBar"))
            mousePressEvent(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        // Passed on from whichever widget gets the release, because a press that began on the
        // border may end over a child; otherwise the window would go on resizing.
        if (borderPressed)
            mouseReleaseEvent(static_cast<QMouseEvent *>(event));
        if (isPointerButton(watched))
            setCursor(Qt::ArrowCursor);
        break;
    case QEvent::HoverMove:
        if (watched == this) {
            // Inside the main body the bar is hidden. Elsewhere it comes back only if there is
            // something to scroll: contents 650 high in an area of 400 show it, contents of 300
            // leave it as it is.
            QScrollBar *lpBar = ui->scrollAreaSetting->verticalScrollBar();
            if (ui->divMainBody->geometry().contains(static_cast<QHoverEvent *>(event)->pos()))
                lpBar->hide();
            else if (ui->scrollAreaSetting->height() < ui->scrollAreaWidgetContents->height())
                lpBar->show();
        }
        break;
    default:
        break;
    }

    if (handleHelpTip(watched, event))
        return true;

    // The switch above has already ended any border press, so consuming the release here does not
    // leave borderPressed set.
    if (emType == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == ui->divCurrentRuleFilePath) {
            selectRuleFile();
            return true;
        }
        if (watched == ui->labelCreateFileOutputTemplateFile) {
            selectCreateFileTemplateFile();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool CFramelessWindow::handleHelpTip(QObject *watched, QEvent *event)
{
    const struct {
        QPushButton *lpButton;
        QDialog *lpTip;
    } stTips[] = {{ui->btnRenameTip, renameTip}, {ui->btnSwapBaseNameTip, swapTip}, {ui->btnExtractNameTip, extractTip}};
    for (const auto &stTip : stTips) {
        // A tip that does not exist yet is passed over, and its button then behaves as an ordinary
        // widget.
        if (watched != stTip.lpButton || !stTip.lpTip)
            continue;
        // A disabled button opens no tip, but the leave branch below does not ask for an enabled
        // one, so a tip still closes if its button was disabled meanwhile.
        if (event->type() == QEvent::HoverEnter && stTip.lpButton->isEnabled()) {
            if (stTip.lpButton == ui->btnRenameTip) {
                static const char *const kTexts[] = {
                    QT_TR_NOOP("During the renaming process, please do not occupy the file, otherwise the naming will fail"),
                    QT_TR_NOOP("During the renaming process, please do not occupy the file in the folder, otherwise the "
                               "naming will fail"),
                    QT_TR_NOOP("During the update process, please do not occupy the file, otherwise the update will fail"),
                    QT_TR_NOOP("During the update process, please do not occupy the folder, otherwise the update will fail")};
                const EmBusinessType nType = operParamStore().businessType;
                QLabel *lpLabel = stTip.lpTip->findChild<QLabel *>();
                // The range check guards the index: the four types must have the codes 1 to 4 in
                // the order of kTexts, so code 3 reads kTexts[2], the text on updating files.
                // Other types keep the text the label has.
                if (lpLabel && nType >= BusinessRenameFile && nType <= BusinessDirTime)
                    lpLabel->setText(tr(kTexts[codeOf(nType) - 1]));
            }
            const QRect stButton(stTip.lpButton->mapToGlobal(QPoint(0, 0)), stTip.lpButton->size());
            // screenAt() gives null when the button's centre lies on no screen, for instance when
            // the window is dragged partly out of view; the button's own screen is used then.
            const QScreen *lpScreen = QGuiApplication::screenAt(stButton.center());
            const HelpTipPlacement::Placement stPlace = HelpTipPlacement::place(
                stButton, stTip.lpTip->size(), (lpScreen ? lpScreen : stTip.lpButton->screen())->availableGeometry());
            if (auto *lpBubble = stTip.lpTip->findChild<CHelpTipBubble *>())
                lpBubble->setPointsUp(stPlace.below);
            stTip.lpTip->move(stPlace.pos);
            stTip.lpTip->show();
            event->accept();
            return true;
        }
        if (event->type() == QEvent::HoverLeave) {
            stTip.lpTip->hide();
            event->accept();
            return true;
        }
    }
    return false;
}

void CFramelessWindow::keyPressEvent(QKeyEvent *event)
{
    // Without a current model the list counts as empty.
    const int nRows = currentFileModel() ? currentFileModel()->rowCount() : 0;
    if (enterStartsOperation(event->key(), operParamStore().businessType, cellEditEnded, operParamStore().enterRename,
                             nRows))
        prepareOperation();
    // The first key after an in-cell edit only ends that edit.
    cellEditEnded = false;
    // The base class gets the key in either case, also when it has just started an operation.
    QWidget::keyPressEvent(event);
}

// Tab follows the window as it is laid out now, not the order the form made its widgets in.
bool CFramelessWindow::focusNextPrevChild(bool next)
{
    return focusNextInReadingOrder(this, next);
}

void CFramelessWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const EmBusinessType nType = operParamStore().businessType;
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list")) && nType >= BusinessRenameFile &&
        nType <= BusinessExtractDir) {
        // Copy is set explicitly and accept() keeps it, so a source that proposed a move is not
        // told to remove its originals. For the other types the drag is not accepted, and Qt then
        // sends no moves or drop.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void CFramelessWindow::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    // The position is relative to the window, contentsRect() to the list, hence the mapping: with
    // the list at (200, 100), a pointer at (250, 130) becomes (50, 30).
    const QPoint stInList = ui->divFileList->mapFrom(this, event->pos());
    if (event->mimeData()->hasUrls() && ui->divFileList->contentsRect().contains(stInList))
        event->accept();
    else
        event->ignore();
}

void CFramelessWindow::dropEvent(QDropEvent *event)
{
    const EmBusinessType nType = operParamStore().businessType;
    // The file types take the files inside dropped folders; the folder types take the folders.
    const bool blFiles = nType == BusinessRenameFile || nType == BusinessFileTime || nType == BusinessExtractFile;
    // The flag serves both as expand and as recurse: a folder dropped under BusinessRenameFile is
    // opened with its subfolders, under a folder type neither happens. An empty URL list ends in
    // startGathering() without effect, and a drop during a running gathering is tried again once
    // that is idle.
    addUrls(event->mimeData()->urls(), blFiles, blFiles);
}
