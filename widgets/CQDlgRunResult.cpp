/*
 * Common behaviour of the result dialogs, working on widgets that the subclass's form owns. The
 * subclass has to call setUpResultForm before any setter, because the setters write through the
 * pointers stored there without testing them.
 */
#include "CQDlgRunResult.h"

#include "CDialogDrag.h"
#include "CQWidgetEx.h"

#include <QLabel>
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
    // The card inside the shadow margin drags the dialog.
    new CDialogDrag(this, [this](const QPoint &stPos, const QPoint &) {
        // With a margin of 20, a 400 x 300 dialog is dragged only from the inner 360 x 260; a
        // press on the shadow band does not count.
        const int nMargin = contentsMargins().left();
        return rect().adjusted(nMargin, nMargin, -nMargin, -nMargin).contains(stPos);
    });
    connect(lpClose, &QPushButton::clicked, this, &QDialog::close);
    CQWidgetEx::addDropShadow(lpShadow, QPointF(0, 0), QColor(106, 106, 106, 64), 20);
}

void CQDlgRunResult::setShadowImage(const QString &szPath)
{
    // The rule matches by object name, so the widget passed as lpShadow has to be called
    // ui_shadow.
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

void CQDlgRunResult::showEvent(QShowEvent *event)
{
    CQDialogEx::showEvent(event);
}

void CQDlgRunResult::hideEvent(QHideEvent *event)
{
    CQDialogEx::hideEvent(event);
}
