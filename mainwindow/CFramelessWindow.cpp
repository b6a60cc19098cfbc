#include "CFramelessWindow.h"

#include "OsVersion.h"
#include "ui_CFramelessWindow.h"

#include <QEvent>
#include <QScreen>

CFramelessWindow::CFramelessWindow(QWidget *parent)
    : CQWidgetEx(parent)
    , CQWindowAdaptor(this)
    , m_ui(new Ui_CFramelessWindow)
{
    m_ui->setupUi(this);
    applyThemeStyleSheet();
    setDesignSize(1920, 1080);
    CQWindowAdaptor::setMinimumSize(1020, 574);
    adaptToScreen();
    m_stNormalGeometry = geometry();
}

CFramelessWindow::~CFramelessWindow()
{
    delete m_ui;
}

// --- Frame of the frameless window -------------------------------------------

int CFramelessWindow::frameMargin() const
{
    const QMargins stMargins = m_ui->verticalLayout->contentsMargins();
    return stMargins.left();
}

void CFramelessWindow::on_uiTitleBar_doubleClicked()
{
    const Qt::WindowStates emState = windowState();
    if (emState == Qt::WindowNoState || (emState & (Qt::WindowFullScreen | Qt::WindowMaximized)))
        toggleMaximized();
}

void CFramelessWindow::toggleMaximized()
{
    if (isMaximized()) {
        showNormal();
        setWindowState(Qt::WindowNoState);
        resize(m_stNormalGeometry.size());
        return;
    }
    m_stNormalGeometry = geometry();
    showMaximized();
    if (QScreen *lpScreen = screen())
        setGeometry(lpScreen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    setFrameStyle(true);
}

void CFramelessWindow::sltAdjustDpiHandle()
{
    if (isMaximized()) {
        showNormal();
        showMaximized();
        if (QScreen *lpScreen = screen())
            setGeometry(lpScreen->availableGeometry());
        setWindowState(Qt::WindowMaximized);
        return;
    }
    showMaximized();
    showNormal();
    setWindowState(Qt::WindowNoState);
}

void CFramelessWindow::setFrameStyle(bool blMaximized)
{
    if (isWindows7())
        return;
    const int nMargin = blMaximized ? 0 : kBorderWidth;
    m_ui->verticalLayout->setContentsMargins(nMargin, nMargin, nMargin, nMargin);
    setDynamicProperty(m_ui->uiFrame, QStringLiteral("qstyle"),
                       blMaximized ? QStringLiteral("max") : QStringLiteral("normal"));
}

void CFramelessWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        if (windowState() == Qt::WindowNoState)
            setFrameStyle(false);
        else if (windowState() & Qt::WindowMaximized)
            setFrameStyle(true);
        event->ignore();
        return;
    }
    CQWidgetEx::changeEvent(event);
}
