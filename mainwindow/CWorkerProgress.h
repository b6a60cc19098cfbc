#pragma once

#include "CircleProgressDialog.h"
#include "ProgressDialog.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <functional>

class CBusyGate;
class QTimer;

// The progress widget and poll timer of one worker's jobs. start() shows the
// widget (modal, not waiting) and polls the worker; finish(), called by the
// slot that takes the job's result, hides it. Between the two the window's
// busy gate is held. Closing the widget asks the worker to stop at its next
// item, but the widget stays up, showing that it is stopping, until finish():
// the worker still writes rows and records the user must not change meanwhile.
// Once hidden, it has no native window left that could take the keyboard from
// the window it stood over.
class CWorkerProgress : public QObject
{
    Q_OBJECT

public:
    using Counter = std::function<int()>;
    using Action = std::function<void()>;

    // Widget is a ProgressDialog or a CircleProgressDialog; one without a parent
    // is owned. fnDone/fnTotal read the worker's atomic counters; fnCancel is
    // the worker's cancel, a no-op while it is idle.
    template <typename Widget>
    CWorkerProgress(Widget *lpWidget, QTimer *lpTimer, CBusyGate *lpGate, Counter fnDone, Counter fnTotal,
                    Action fnCancel, QObject *parent)
        : CWorkerProgress(static_cast<QDialog *>(lpWidget), lpTimer, lpGate, std::move(fnDone), std::move(fnTotal),
                          std::move(fnCancel), parent)
    {
        lpWidget->setMaximum(100);
        lpWidget->setMinimum(0);
        m_setValue = [lpWidget](int nValue) { lpWidget->setValue(nValue); };
        m_setStopping = [lpWidget](bool blStopping) { showStopping(lpWidget, blStopping); };
        connect(lpWidget, &Widget::closed, this, &CWorkerProgress::onHidden);
    }
    ~CWorkerProgress() override;

    // Integer part of done / total x 100 in double precision; 0 while the total is 0.
    static int percent(qint64 nDone, qint64 nTotal);

    QDialog *widget() const { return m_widget; }
    QTimer *timer() const { return m_timer; }
    bool isRunning() const { return m_running; }
    bool isStopping() const { return m_stopping; }

    // Value 0, the timer started with nIntervalMs unless it runs, the widget shown.
    void start(int nIntervalMs);
    // Timer stopped, widget hidden, gate left; nothing when not running.
    void finish();
    // Sets the widget's value from the counters (the timer's timeout).
    void poll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CWorkerProgress(QDialog *lpWidget, QTimer *lpTimer, CBusyGate *lpGate, Counter fnDone, Counter fnTotal,
                    Action fnCancel, QObject *parent);
    static void showStopping(ProgressDialog *lpDialog, bool blStopping) { lpDialog->setStopping(blStopping); }
    // The ring has nothing to say; it simply stays until the worker has stopped.
    static void showStopping(CircleProgressDialog *, bool) {}
    // The user closed the widget: the worker is asked to stop, the widget stays.
    void requestStop();
    void onHidden();

    QPointer<QDialog> m_widget;
    QTimer *m_timer;
    CBusyGate *m_gate;
    Counter m_done;
    Counter m_total;
    Action m_cancel;
    std::function<void(int)> m_setValue;
    std::function<void(bool)> m_setStopping;
    bool m_running = false;
    bool m_stopping = false;
};
