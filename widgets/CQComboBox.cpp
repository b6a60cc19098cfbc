#include "CQComboBox.h"

#include "CQComboBoxListView.h"
#include "CQWidgetEx.h"

#include <QApplication>
#include <QFrame>
#include <QLayout>

CQComboBox::CQComboBox(QWidget *parent)
    : QComboBox(parent)
{
    auto *lpView = new CQComboBoxListView(this);
    setView(lpView);
    QWidget *lpPopup = lpView->window();
    lpPopup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    // The popup window draws no panel of its own: the style's bordered menu
    // panel would show at the list's rounded corners.
    lpPopup->setStyleSheet(QStringLiteral("%1 { border: none; }").arg(QLatin1String(lpPopup->metaObject()->className())));
    CQWidgetEx::setTranslucentWhenBlended(lpPopup);
}

QPoint CQComboBox::popupPosition(int emDirection, const QRect &stPopup, int nBoxHeight, int nGap)
{
    const int x = stPopup.x();
    const int y = stPopup.y();
    const int w = stPopup.width();
    const int h = stPopup.height();
    switch (emDirection) {
    case PopUpDirection_Down:
        return QPoint(x, y + nGap);
    case PopUpDirection_Up:
        return QPoint(x, y - h - nBoxHeight - nGap);
    case PopUpDirection_Left:
        return QPoint(x - w - nGap, y - nBoxHeight);
    case PopUpDirection_Right:
        return QPoint(x + w + nGap, y - nBoxHeight);
    default:
        return stPopup.topLeft();
    }
}

void CQComboBox::showPopup()
{
    const bool blAppEffect = QApplication::isEffectEnabled(Qt::UI_AnimateCombo);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, m_blEffectEnabled);
    // Only the styled list shows: the popup window draws no frame of its own
    // around it (gone before Qt sizes the popup, which counts the frame in),
    // and takes the list's width, the box may be wider.
    QWidget *lpPopup = view()->window();
    if (auto *lpFrame = qobject_cast<QFrame *>(lpPopup))
        lpFrame->setFrameShape(QFrame::NoFrame);
    QComboBox::showPopup();

    const QMargins stMargins = lpPopup->layout() ? lpPopup->layout()->contentsMargins() : QMargins();
    lpPopup->resize(view()->width() + stMargins.left() + stMargins.right(), lpPopup->height());
    QRect stPlaced = lpPopup->geometry();
    // Some styles (Fusion) lay the list over the box; the placement rule starts
    // from a list right below the box, as other styles put it.
    const QRect stBox(mapToGlobal(QPoint(0, 0)), size());
    if (stPlaced.intersects(stBox))
        stPlaced.moveTop(stBox.bottom() + 1);
    lpPopup->move(popupPosition(m_emDirection, stPlaced, height(), m_nSpacing));
    CQWidgetEx::setTranslucentWhenBlended(lpPopup);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, blAppEffect);
}
