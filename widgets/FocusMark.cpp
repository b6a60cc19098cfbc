#include "FocusMark.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

namespace {

class FocusRing : public QWidget
{
public:
    explicit FocusRing(QWidget *lpParent)
        : QWidget(lpParent)
    {
        setObjectName(QStringLiteral("focusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        // Only the ring is drawn: the sheets of the panels it lies in must not
        // give it a background or a border of theirs.
        setStyleSheet(QStringLiteral("#focusMark{background: transparent; border: none; margin: 0px; padding: 0px;}"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x63, 0x7C, 0xFF), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
};
} // namespace

void FocusMark::watch(QObject *lpOwner)
{
    qApp->installEventFilter(new FocusMark(lpOwner));
}

bool FocusMark::eventFilter(QObject *lpWatched, QEvent *lpEvent)
{
    switch (lpEvent->type()) {
    case QEvent::FocusIn: {
        // Styles and windows hear of focus changes too; only widgets take focus.
        if (!lpWatched->isWidgetType())
            break;
        const Qt::FocusReason emReason = static_cast<QFocusEvent *>(lpEvent)->reason();
        if (emReason == Qt::TabFocusReason || emReason == Qt::BacktabFocusReason || emReason == Qt::ShortcutFocusReason)
            follow(static_cast<QWidget *>(lpWatched));
        else if (emReason != Qt::ActiveWindowFocusReason && emReason != Qt::PopupFocusReason)
            release();
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
        if (lpWatched == m_lpControl)
            place();
        break;
    case QEvent::Hide:
        if (lpWatched == m_lpControl)
            release();
        break;
    default:
        break;
    }
    return false;
}

void FocusMark::follow(QWidget *lpControl)
{
    QWidget *lpParent = lpControl ? lpControl->parentWidget() : nullptr;
    if (!lpParent || lpControl->isWindow() || lpControl == m_lpRing) {
        release();
        return;
    }
    m_lpControl = lpControl;
    if (!m_lpRing)
        m_lpRing = new FocusRing(lpParent);
    else if (m_lpRing->parentWidget() != lpParent)
        m_lpRing->setParent(lpParent);
    place();
    m_lpRing->show();
    m_lpRing->raise();
}

void FocusMark::place()
{
    if (m_lpRing && m_lpControl)
        // Over the control's own edge: a row just as high as the control would clip a ring outside it.
        m_lpRing->setGeometry(m_lpControl->geometry());
}

void FocusMark::release()
{

    m_lpControl = nullptr;
    if (m_lpRing)
        m_lpRing->hide();
}
