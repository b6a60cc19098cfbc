/*
 * Shows progress as a bar and a percentage label, and can close itself after a delay. The last
 * value is kept apart from the bar, so the label can be rebuilt when the stopping note ends.
 * Hiding, by whatever route, cancels a pending timed close and emits closed.
 */
#include "ProgressDialog.h"

#include "ui_ProgressDialog.h"

#include <QTimerEvent>

ProgressDialog::ProgressDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::ProgressDialog)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setMaximum(100);
    setMinimum(0);
    setValue(0);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::close);
}

ProgressDialog::~ProgressDialog()
{
    // The form object is no QObject child, so it is deleted here; the widgets it set up belong to
    // the dialog.
    delete m_ui;
}

void ProgressDialog::setMaximum(int nMaximum)
{
    m_ui->progressBar->setMaximum(nMaximum);
}

void ProgressDialog::setMinimum(int nMinimum)
{
    m_ui->progressBar->setMinimum(nMinimum);
}

int ProgressDialog::maximum() const
{
    return m_ui->progressBar->maximum();
}

int ProgressDialog::minimum() const
{
    return m_ui->progressBar->minimum();
}

void ProgressDialog::setValue(int nValue)
{
    m_nValue = nValue;
    const int nMax = maximum();
    const int nMin = minimum();
    // Equal bounds would make the division below divide by zero.
    if (nMax == nMin) {
        if (!m_blStopping)
            m_ui->label->setText(QStringLiteral("0%"));
        m_ui->progressBar->setValue(0);
    } else {
        // The fraction is cut off, not rounded: with a range of 0 to 200, a value of 199 shows
        // 99%.
        const int nPercent = int(double(nValue) / double(nMax - nMin) * 100.0);
        if (!m_blStopping)
            m_ui->label->setText(QString::number(nPercent) + QLatin1Char('%'));
        m_ui->progressBar->setValue(nValue);
    }
    update();
}

void ProgressDialog::setStopping(bool blStopping)
{
    if (blStopping == m_blStopping)
        return;
    // Set before the label is rewritten below, because setValue writes the percentage only while
    // this is false. Values that arrive during stopping still move the bar and are remembered.
    m_blStopping = blStopping;
    // The note takes the close button's room.
    const int nWidth = blStopping ? 72 : 36;
    m_ui->label->setFixedWidth(nWidth);
    m_ui->btnClose->setVisible(!blStopping);
    if (blStopping)
        m_ui->label->setText(tr("Stopping"));
    else
        setValue(m_nValue);
}

int ProgressDialog::value() const
{
    return m_nValue;
}

void ProgressDialog::closeAfterTime(int iMilisecond)
{
    // Only one timer id is kept, so an earlier timer must be killed before its id is overwritten.
    stopCloseTimer();
    m_nCloseTimerId = startTimer(iMilisecond, Qt::CoarseTimer);
}

void ProgressDialog::timerEvent(QTimerEvent *event)
{
    if (m_nCloseTimerId != 0 && event->timerId() == m_nCloseTimerId) {
        // One close per request: a dialog reused for the next run must not be
        // closed again by this timer.
        stopCloseTimer();
        close();
    }
    QDialog::timerEvent(event);
}

void ProgressDialog::hideEvent(QHideEvent *event)
{
    // A close requested for this showing is void once it is hidden.
    stopCloseTimer();
    emit closed();
    QDialog::hideEvent(event);
}

void ProgressDialog::stopCloseTimer()
{
    // Zero means that no close is pending, which makes repeated calls harmless.
    if (m_nCloseTimerId != 0) {
        killTimer(m_nCloseTimerId);
        m_nCloseTimerId = 0;
    }
}
