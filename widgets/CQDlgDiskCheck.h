#pragma once

#include "CQDialogEx.h"

namespace Ui {
class CQDlgDiskCheck;
}

// Asks whether to keep a short output folder, switch to a recommended one, or
// cancel. exec() gives 0 closed, 1 right button, 2 left button.
class CQDlgDiskCheck : public CQDialogEx
{
    Q_OBJECT

public:
    explicit CQDlgDiskCheck(QWidget *parent = nullptr);
    ~CQDlgDiskCheck() override;

    void setTitle(const QString &szTitle);
    void setText(const QString &szText);
    void setLeftButtonText(const QString &szText);
    void setRightButtonText(const QString &szText);

private:
    Ui::CQDlgDiskCheck *m_ui;
};
