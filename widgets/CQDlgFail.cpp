/*
 * Builds the failure form, hands the shared widgets to the base class and makes the left button
 * reject and the right one accept. showAdvice turns the detail line into wrapped text and adds its
 * growth to the present heights, so it belongs once in a dialog's life.
 */
#include "CQDlgFail.h"

#include "ui_CQDlgFail.h"

#include <QLabel>

CQDlgFail::CQDlgFail(QWidget *parent)
    : CQDlgRunResult(parent)
    , m_ui(new Ui_CQDlgFail)
{
    m_ui->setupUi(this);
    setUpResultForm(m_ui->ui_shadow, m_ui->labelContent, m_ui->labelDetail, m_ui->btnClose);
    connect(m_ui->btnLeft, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnRight, &QPushButton::clicked, this, &QDialog::accept);
}

namespace {
// The advice's lines are this wide, and this far above the buttons.
constexpr int kAdviceWidth = 336;
constexpr int kAdviceGap = 18;
// What the form leaves for the detail line and the gap above the buttons.
constexpr int kFormDetailHeight = 16;
constexpr int kFormGap = 11;
}

void CQDlgFail::showAdvice(const QString &szAdvice)
{
    QLabel *lpLabel = m_ui->labelDetail;
    lpLabel->setStyleSheet(QStringLiteral(
        "#labelDetail{font-family:\"Microsoft YaHei\";font-weight:400;font-size:14px;color:#595959;}"));
    lpLabel->setWordWrap(true);
    lpLabel->setFixedWidth(kAdviceWidth);
    lpLabel->setText(szAdvice);
    // The style sheet's font must be in force before the height is measured.
    lpLabel->ensurePolished();
    const int nText = lpLabel->heightForWidth(kAdviceWidth);
    lpLabel->setFixedHeight(nText);
    m_ui->verticalSpacer_8->changeSize(20, kAdviceGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Advice 60 pixels high gives 60 - 16 = 44, plus 18 - 11 = 7 for the gap, plus 6: both frame
    // and dialog grow by 57.
    const int nExtra = qMax(0, nText - kFormDetailHeight) + qMax(0, kAdviceGap - kFormGap) + 6;
    m_ui->uiFrame3->setFixedHeight(m_ui->uiFrame3->maximumHeight() + nExtra);
    setFixedHeight(maximumHeight() + nExtra);
}

void CQDlgFail::offerNoService()
{
    m_ui->btnRight->hide();
    m_ui->btnLeft->setText(tr("OK"));
}

CQDlgFail::~CQDlgFail()
{
    delete m_ui;
}
