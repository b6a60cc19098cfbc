#pragma once

#include "CQDialogEx.h"

class Ui_CQDlgTipSimple;

// General message and confirmation dialog: title, message, and Cancel/OK or a
// single OK. Result 1 for OK, 0 for Cancel, the close button and Esc.
class CQDlgTipSimple : public CQDialogEx
{
    Q_OBJECT

public:
    explicit CQDlgTipSimple(QWidget *parent = nullptr);
    ~CQDlgTipSimple() override;

    void setTitle(const QString &szText);
    void setText(const QString &szText);
    void setTip(const QString &szText);
    void setStyledText(const QString &szText, const QString &szStyleSheet);
    void setOkText(const QString &szText);
    void setCancelText(const QString &szText);
    // Switches to the one-button bar for good.
    void setSingleButton();

public slots:
    void sltClose();
    void sltOK();

private:
    Ui_CQDlgTipSimple *m_ui = nullptr;
};
