#pragma once

#include "CQDialogEx.h"

class QLabel;
class QPushButton;

// What the two result dialogs share: the background picture, the headline and
// detail line, the close button and dragging by the whole surface.
class CQDlgRunResult : public CQDialogEx
{
    Q_OBJECT

public:
    explicit CQDlgRunResult(QWidget *parent = nullptr);

    void setShadowImage(const QString &szPath);
    void setTitle(const QString &szText);
    void setContent(const QString &szText);

protected:
    // Called by the subclass once its form is built.
    void setUpResultForm(QWidget *lpShadow, QLabel *lpContent, QLabel *lpDetail, QPushButton *lpClose);

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *m_lpShadow = nullptr;
    QLabel *m_lpContent = nullptr;
    QLabel *m_lpDetail = nullptr;
};
