#pragma once

#include <QDialog>

namespace Ui {
class ProgressDialog;
}

// Slim frameless progress bar with a percentage and a close button. The owner
// polls its workers and passes the value; the dialog computes nothing.
class ProgressDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ProgressDialog(QWidget *parent = nullptr);
    ~ProgressDialog() override;

    void setMaximum(int nMaximum);
    void setMinimum(int nMinimum);
    int maximum() const;
    int minimum() const;
    void setValue(int nValue);
    int value() const;
    // While stopping, the percentage gives way to a note and the close button goes.
    void setStopping(bool blStopping);
    bool isStopping() const { return m_blStopping; }

signals:
    void closed();

public slots:
    // Closes the dialog once, iMilisecond from now; a later call replaces it.
    void closeAfterTime(int iMilisecond);

protected:
    void timerEvent(QTimerEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void stopCloseTimer();

    Ui::ProgressDialog *m_ui;
    int m_nValue = 0;
    int m_nCloseTimerId = 0;
    bool m_blStopping = false;
};
