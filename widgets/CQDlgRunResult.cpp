#include "CQDlgRunResult.h"

#include "CQWidgetEx.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

CQDlgRunResult::CQDlgRunResult(QWidget *parent)
    : CQDialogEx(parent, Qt::WindowFlags())
{
}

void CQDlgRunResult::setUpResultForm(QWidget *lpShadow, QLabel *lpContent, QLabel *lpDetail, QPushButton *lpClose)
{
    m_lpShadow = lpShadow;
    m_lpContent = lpContent;
    m_lpDetail = lpDetail;
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_drag.release();
    connect(lpClose, &QPushButton::clicked, this, &QDialog::close);
    CQWidgetEx::addDropShadow(lpShadow, QPointF(0, 0), QColor(106, 106, 106, 64), 20);
}

void CQDlgRunResult::setShadowImage(const QString &szPath)
{
    m_lpShadow->setStyleSheet(QStringLiteral("#ui_shadow{border-image: url(%1);}").arg(szPath));
}

void CQDlgRunResult::setTitle(const QString &szText)
{
    m_lpContent->setText(szText);
}

void CQDlgRunResult::setContent(const QString &szText)
{
    m_lpDetail->setText(szText);
}

void CQDlgRunResult::mousePressEvent(QMouseEvent *event)
{
    const int nMargin = contentsMargins().left();
    m_drag.press(event, this, rect().adjusted(nMargin, nMargin, -nMargin, -nMargin).contains(event->pos()));
    CQDialogEx::mousePressEvent(event);
}

void CQDlgRunResult::mouseReleaseEvent(QMouseEvent *event)
{
    m_drag.release();
    CQDialogEx::mouseReleaseEvent(event);
}

void CQDlgRunResult::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.move(event, this);
    CQDialogEx::mouseMoveEvent(event);
}

void CQDlgRunResult::showEvent(QShowEvent *event)
{
    CQDialogEx::showEvent(event);
}

void CQDlgRunResult::hideEvent(QHideEvent *event)
{
    CQDialogEx::hideEvent(event);
}
