#include "CQDlgDiskCheck.h"

#include "CDialogDrag.h"
#include "CQWidgetEx.h"
#include "WrappedText.h"
#include "ui_CQDlgDiskCheck.h"

#include <QScreen>

namespace {

// Lays a form out that is not shown yet, each layout in turn from the outside
// in: a hidden widget's own layout otherwise waits for the widget to be shown.
void layOutHidden(QWidget *lpForm)
{
    for (QWidget *lpWidget : QList<QWidget *>{lpForm} + lpForm->findChildren<QWidget *>()) {
        if (QLayout *lpLayout = lpWidget->layout()) {
            lpLayout->invalidate();
            lpLayout->activate();
        }
    }
}

} // namespace

CQDlgDiskCheck::CQDlgDiskCheck(QWidget *parent)
    : CQDialogEx(parent)
    , m_ui(new Ui::CQDlgDiskCheck)
{
    m_ui->setupUi(this);
    CDialogDrag::byArea(this, m_ui->divTitle);
    applyThemeStyleSheet();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    CQWidgetEx::addDropShadow(m_ui->ui_shadow, QPointF(0, 0), QColor(106, 106, 106, 64), 20);
    connect(m_ui->btnClose, &QPushButton::clicked, this, [this] { done(0); });
    connect(m_ui->btnLeft, &QPushButton::clicked, this, [this] { done(2); });
    connect(m_ui->btnRight, &QPushButton::clicked, this, [this] { done(1); });
    // The text is broken into lines here, where a path may break, not by the label.
    m_ui->labelText->setWordWrap(false);
    layOutHidden(this);
    m_nFormHeight = height();
    m_nTextRoom = m_ui->scrollArea->height();
}

CQDlgDiskCheck::~CQDlgDiskCheck()
{
    delete m_ui;
}

void CQDlgDiskCheck::setTitle(const QString &szTitle)
{
    m_ui->labelTitle->setText(szTitle);
}

void CQDlgDiskCheck::setText(const QString &szText)
{
    QLabel *lpLabel = m_ui->labelText;
    lpLabel->ensurePolished();
    const int nAround = m_nFormHeight - m_nTextRoom;
    const QWidget *lpOver = parentWidget() ? parentWidget()->window() : this;
    const int nMostHeight = lpOver->screen()->availableGeometry().height() - nAround;
    const int nWidth = m_ui->scrollArea->width();
    QStringList stLines = WrappedText::lines(szText, lpLabel->font(), nWidth);
    lpLabel->setText(stLines.join(QLatin1Char('\n')));
    // Lines in another script's font may stand higher: fewer, until they fit.
    while (lpLabel->sizeHint().height() > nMostHeight && stLines.size() > 1) {
        const int nFitting = stLines.size() * nMostHeight / lpLabel->sizeHint().height();
        stLines = WrappedText::fittedLines(szText, lpLabel->font(), nWidth, qBound(1, nFitting, stLines.size() - 1));
        lpLabel->setText(stLines.join(QLatin1Char('\n')));
    }
    lpLabel->setToolTip(stLines.join(QString()) == szText ? QString() : szText);
    const int nRoom = qMax(m_nTextRoom, lpLabel->sizeHint().height());
    m_ui->scrollArea->setFixedHeight(nRoom);
    resize(width(), nAround + nRoom);
}

void CQDlgDiskCheck::setLeftButtonText(const QString &szText)
{
    m_ui->btnLeft->setText(szText);
}

void CQDlgDiskCheck::setRightButtonText(const QString &szText)
{
    m_ui->btnRight->setText(szText);
}

