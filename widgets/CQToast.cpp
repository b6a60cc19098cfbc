#include "CQToast.h"

#include "CQWidgetEx.h"

#include "ui_CQToast.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>

namespace {

const char *const kSuccessIcon = ":/theme_default/imgs/index/icon_success.png";
const char *const kWarningIcon = ":/theme_default/imgs/index/icon_warning.png";
const char *const kSuccessBox = "border:1px solid #10C47E;border-radius:4px;background-color: #D3FCEC;";
const char *const kWarningBox = "border:1px solid #FFB179;border-radius:4px;background-color: #FFE6CD;";
const int kMinimumHeight = 48;

} // namespace

CQToast::CQToast(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::CQToastClass)
{
    m_ui->setupUi(this);
    // Not a popup: a popup takes the next click anywhere for itself. The toast
    // only shows; clicks pass through it to what lies under it. On X11 a tool
    // window gets the empty input shape that lets the server hand a click to
    // the window underneath; a tooltip window keeps taking the clicks itself.
    // Outside the window manager's hands, it stands above the window.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint
                   | Qt::NoDropShadowWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    CQWidgetEx::setTranslucentWhenBlended(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_DeleteOnClose);
    m_lpCloseTimer = new QTimer(this);
    connect(m_lpCloseTimer, &QTimer::timeout, this, &QWidget::close);
    setIconSpacing(4);
    setIconSize(QSize(24, 24));
    setIconHidden(false);
    setSuccessStyle();
}

CQToast::~CQToast()
{
    // A running fade targets this toast: stop it before the toast goes.
    if (m_lpFade)
        m_lpFade->stop();
    delete m_ui;
}

void CQToast::addMessage(const QString &szText)
{
    const QSize stOldSize = size();
    const QSize stOldHint = m_ui->divText->sizeHint();
    auto *lpLabel = new QLabel(szText, m_ui->divText);
    m_ui->divText->layout()->addWidget(lpLabel);
    m_messages << szText;
    fitLines();
    const QSize stNewHint = m_ui->divText->sizeHint();
    QSize stSize(qMin(sizeHint().width(), m_nWidthLimit), stOldSize.height());
    if (stOldHint.height() > 0)
        stSize.setHeight(stOldSize.height() + (stNewHint.height() - stOldHint.height()));
    if (stSize.height() < kMinimumHeight)
        stSize.setHeight(kMinimumHeight);
    resize(stSize);
}

void CQToast::setWidthLimit(int nWidth)
{
    m_nWidthLimit = nWidth;
    fitLines();
    resize(qMin(sizeHint().width(), m_nWidthLimit), height());
}

void CQToast::fitLines()
{
    refreshLayouts();
    const QList<QLabel *> stLabels = m_ui->divText->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    // The icon and the margins beside the lines take their part of the limit.
    const int nRoom = m_nWidthLimit - (sizeHint().width() - m_ui->divText->sizeHint().width());
    for (int i = 0; i < stLabels.size() && i < m_messages.size(); ++i) {
        stLabels.at(i)->ensurePolished();
        stLabels.at(i)->setText(stLabels.at(i)->fontMetrics().elidedText(m_messages.at(i), Qt::ElideMiddle, nRoom));
    }
    refreshLayouts();
}

void CQToast::refreshLayouts()
{
    // The size hints and the smallest size up to the toast follow its lines
    // now, not once the layouts' own turn in the event loop comes.
    for (QWidget *lpWidget = m_ui->divText; lpWidget != this; lpWidget = lpWidget->parentWidget())
        lpWidget->updateGeometry();
    layout()->activate();
}

void CQToast::showToast(int nMilliseconds, bool blFade)
{
    if (m_lpCloseTimer->isActive())
        m_lpCloseTimer->stop();
    if (m_lpFade)
        m_lpFade->stop();
    if (blFade) {
        m_lpFade = new QPropertyAnimation(this, "alpha");
        m_lpFade->setDuration(qMax(0, nMilliseconds));
        m_lpFade->setStartValue(1.0);
        m_lpFade->setEndValue(0.0);
        m_lpFade->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        setAlpha(1.0);
    }
    m_lpCloseTimer->start(nMilliseconds < 0 ? 1000 : nMilliseconds);
    show();
}

void CQToast::showText(const QString &szText, int nMilliseconds, bool blFade)
{
    addMessage(szText);
    showToast(nMilliseconds, blFade);
}

void CQToast::setSuccessStyle()
{
    setIcon(QLatin1String(kSuccessIcon));
    setBoxStyle(QLatin1String(kSuccessBox));
}

void CQToast::setWarningStyle()
{
    setIcon(QLatin1String(kWarningIcon));
    setBoxStyle(QLatin1String(kWarningBox));
}

void CQToast::setBoxStyle(const QString &szDeclarations)
{
    // Without a compositing manager the toast is opaque, and the clear pixels
    // beside rounded corners would show black: its box keeps square corners.
    const QString szCorners =
        testAttribute(Qt::WA_TranslucentBackground) ? QString() : QStringLiteral("border-radius:0px;");
    m_ui->toastWidget->setStyleSheet(QStringLiteral("#toastWidget{%1%2}").arg(szDeclarations, szCorners));
}

void CQToast::setIcon(const QString &szPath)
{
    m_ui->divIcon->setStyleSheet(QStringLiteral("QLabel{border-image: url(%1)};").arg(szPath));
}

void CQToast::setIconHidden(bool blHidden)
{
    m_ui->divIcon->setHidden(blHidden);
}

void CQToast::setIconSpacing(int nSpacing)
{
    m_ui->divIcon->setFixedWidth(nSpacing);
    m_ui->labelIcon->setFixedWidth(m_ui->divIcon->width() - nSpacing);
    m_ui->horizontalSpacer_2->changeSize(nSpacing, 0, QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_ui->horizontalLayout->invalidate();
}

void CQToast::setIconSize(const QSize &stSize)
{
    const QSize stDelta = stSize - m_ui->labelIcon->size();
    m_ui->labelIcon->setFixedSize(stSize);
    m_ui->divIcon->setFixedSize(m_ui->divIcon->size() + stDelta);
    setMinimumHeight(m_ui->divIcon->height() + 24);
}

double CQToast::alpha() const
{
    return m_dAlpha;
}

void CQToast::setAlpha(double dAlpha)
{
    m_dAlpha = dAlpha;
    setWindowOpacity(dAlpha);
}

void CQToast::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

void CQToast::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
}
