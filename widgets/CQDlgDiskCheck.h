#pragma once

#include "CQDialogEx.h"

namespace Ui {
class CQDlgDiskCheck;
}

// Asks whether to keep a short output folder, switch to a recommended one, or
// cancel. exec() gives 0 closed, 1 right button, 2 left button. The text is
// shown whole, however long the folder's path: the form keeps its width and
// grows downwards, up to the screen's height; a text longer still is cut in
// the middle and shown whole in the tool tip.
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
    // The form's designed height, and the part of it the text has.
    int m_nFormHeight = 0;
    int m_nTextRoom = 0;
};
