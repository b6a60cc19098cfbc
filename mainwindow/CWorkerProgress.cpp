#include "CWorkerProgress.h"

#include "CBusyGate.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

CWorkerProgress::CWorkerProgress(QDialog *lpWidget, QTimer *lpTimer, CBusyGate *lpGate, Counter fnDone,
                                 Counter fnTotal, Action fnCancel, QObject *parent)
    : QObject(parent)
    , m_widget(lpWidget)
    , m_timer(lpTimer)
    , m_gate(lpGate)
    , m_done(std::move(fnDone))
    , m_total(std::move(fnTotal))
    , m_cancel(std::move(fnCancel))
{
    lpWidget->setModal(true);
    lpWidget->installEventFilter(this);
    connect(lpTimer, &QTimer::timeout, this, &CWorkerProgress::poll);
}

CWorkerProgress::~CWorkerProgress()
{
    m_running = false;
    if (m_widget && !m_widget->parent())
        delete m_widget;
}

int CWorkerProgress::percent(qint64 nDone, qint64 nTotal)
{
    if (nTotal == 0)
        return 0;
    return int(double(nDone) / double(nTotal) * 100.0);
}

void CWorkerProgress::start(int nIntervalMs)
{
    if (!m_running) {
        m_running = true;
        m_gate->enter();
    }
    m_stopping = false;
    m_setStopping(false);
    m_setValue(0);
    if (!m_timer->isActive())
        m_timer->start(nIntervalMs);
    m_widget->show();
}

void CWorkerProgress::finish()
{
    if (!m_running)
        return;
    m_running = false;
    m_stopping = false;
    m_timer->stop();
    m_widget->hide();
    // A short job hides the widget before a window manager has even mapped
    // it. The manager would still map and focus it, and Qt, asked at show()
    // to activate it once mapped, would then take the hidden widget as the
    // window that gets the keys. Without its native window (made anew by the
    // next show()) there is nothing left to map, focus or activate.
    // The keyboard then goes back to the window below as the manager gives it.
    if (QWindow *lpHandle = m_widget->windowHandle())
        lpHandle->destroy();
    m_gate->leave();
}

void CWorkerProgress::poll()
{
    m_setValue(percent(m_done(), m_total()));
}

bool CWorkerProgress::eventFilter(QObject *watched, QEvent *event)
{
    // The flag first: while the widget is being destroyed it is no longer a
    // dialog, and reading the guarded pointer would cast it as one.
    if (m_running && watched == m_widget) {
        if (event->type() == QEvent::Close) {
            event->ignore();
            requestStop();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            requestStop();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CWorkerProgress::requestStop()
{
    if (!m_stopping) {
        m_stopping = true;
        m_setStopping(true);
    }
    m_cancel();
}

void CWorkerProgress::onHidden()
{
    // Hidden by finish() or while idle, the cancel finds no job and does nothing.
    m_cancel();
    if (!m_running)
        return;
    // Hidden some other way while the job runs: it stays up until the result.
    requestStop();
    QTimer::singleShot(0, this, [this] {
        if (m_running && m_widget)
            m_widget->show();
    });
}
