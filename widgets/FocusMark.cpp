#include "FocusMark.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

namespace {

// Set on a control whose window lost the focus while the ring was on it.
const char *const kMarkedProperty = "focusMarkKept";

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
        painter.setBrush(Qt::NoBrush);
        // The theme's blue on the edge, and a white line inside it: the blue
        // shows on light controls, the white on controls filled with the blue
        // (开始重命名 and the other main buttons).
        // Both stay within the control's outer 3 pixels, clear of its content.
        painter.setClipRegion(QRegion(rect()).subtracted(QRegion(rect().adjusted(3, 3, -3, -3))));
        painter.setPen(QPen(QColor(0x63, 0x7C, 0xFF), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 3, 3);
    }
};

// A check box or radio button draws its box on its own left edge and its
// text up to its right one: a ring on that edge would cover the box's border
// and the text's last character. Its ring goes round it instead, this many
// pixels out.
constexpr int kRoundOutside = 4;

int ringOutside(const QWidget *lpControl)
{
    return qobject_cast<const QCheckBox *>(lpControl) || qobject_cast<const QRadioButton *>(lpControl)
               ? kRoundOutside
               : 0;
}

// The widget the ring of lpControl lies in: its parent, or for a ring round
// it the nearest ancestor with room for the ring, so that nothing clips it.
QWidget *ringHost(QWidget *lpControl)
{
    const int nOutside = ringOutside(lpControl);
    QWidget *lpHost = lpControl->parentWidget();
    while (nOutside > 0 && lpHost && !lpHost->isWindow()) {
        const QRect stRing(lpControl->mapTo(lpHost, QPoint(0, 0)), lpControl->size());
        if (lpHost->rect().contains(stRing.adjusted(-nOutside, -nOutside, nOutside, nOutside)))
            break;
        lpHost = lpHost->parentWidget();
    }
    return lpHost;
}

bool isReturn(const QKeyEvent *lpKey)
{
    return (lpKey->key() == Qt::Key_Return || lpKey->key() == Qt::Key_Enter) &&
           (lpKey->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
} // namespace

QString FocusMark::applicationSheet()
{
    return QStringLiteral("*{outline:0px;}");
}

void FocusMark::watch(QObject *lpOwner)
{
    qApp->installEventFilter(new FocusMark(lpOwner));
}

bool FocusMark::eventFilter(QObject *lpWatched, QEvent *lpEvent)
{
    switch (lpEvent->type()) {
    case QEvent::FocusIn:
        // Styles and windows hear of focus changes too; only widgets take focus.
        if (lpWatched->isWidgetType())
            focusIn(static_cast<QWidget *>(lpWatched), static_cast<QFocusEvent *>(lpEvent)->reason());
        break;
    case QEvent::FocusOut:
        // The window gives way (to a dialog, another program): what had the ring gets it back.
        if (lpWatched->isWidgetType() && static_cast<QFocusEvent *>(lpEvent)->reason() == Qt::ActiveWindowFocusReason)
            lpWatched->setProperty(kMarkedProperty, lpWatched == m_lpControl && m_lpRing && m_lpRing->isVisible());
        break;
    case QEvent::KeyPress:
        return pressMarked(lpWatched, static_cast<QKeyEvent *>(lpEvent));
    case QEvent::Move:
    case QEvent::Resize:
        if (lpWatched->isWidgetType() && carriesRing(static_cast<QWidget *>(lpWatched)))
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

void FocusMark::focusIn(QWidget *lpControl, Qt::FocusReason emReason)
{
    // Another window itself (a busy ring, a dialog before its first control)
    // takes nothing from the control that has the ring.
    if (lpControl->isWindow() && m_lpControl && m_lpControl->window() != lpControl)
        return;
    switch (emReason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        // A dialog being shown (the folder picker) gives its first control the
        // focus as by Tab before it is active: no key went there, and the
        // control that has the ring keeps it, to have it again when the dialog
        // closes.
        if (lpControl->isActiveWindow())
            follow(lpControl);
        break;
    case Qt::ActiveWindowFocusReason:
        if (lpControl->property(kMarkedProperty).toBool())
            follow(lpControl);
        break;
    case Qt::PopupFocusReason:
        break;
    default:
        release();
        break;
    }
}

// Return and Enter press the marked button once; a held key does not repeat it.
bool FocusMark::pressMarked(QObject *lpWatched, const QKeyEvent *lpKey) const
{
    if (lpWatched != m_lpControl || !isReturn(lpKey))
        return false;
    auto *lpButton = qobject_cast<QAbstractButton *>(lpWatched);
    if (!lpButton || !(qobject_cast<QPushButton *>(lpButton) || qobject_cast<QToolButton *>(lpButton)) ||
        !lpButton->isEnabled())
        return false;
    if (!lpKey->isAutoRepeat())
        lpButton->click();
    return true;
}

void FocusMark::follow(QWidget *lpControl)
{
    QWidget *lpParent = lpControl && !lpControl->isWindow() ? ringHost(lpControl) : nullptr;
    if (!lpParent || lpControl == m_lpRing) {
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
    if (!m_lpRing || !m_lpControl)
        return;
    // Over the control's own edge, where a row just as high as the control
    // would clip a ring outside it; round the boxes, in a host with room.
    const int nOutside = ringOutside(m_lpControl);
    const QRect stControl(m_lpControl->mapTo(m_lpRing->parentWidget(), QPoint(0, 0)), m_lpControl->size());
    m_lpRing->setGeometry(stControl.adjusted(-nOutside, -nOutside, nOutside, nOutside));
}

bool FocusMark::carriesRing(const QWidget *lpWidget) const
{
    if (!m_lpControl || !m_lpRing)
        return false;
    if (lpWidget == m_lpControl)
        return true;
    // Between the control and a host further up, a widget that moves takes the control with it.
    const QWidget *lpHost = m_lpRing->parentWidget();
    return lpHost != m_lpControl->parentWidget() && lpWidget != lpHost && lpWidget->isAncestorOf(m_lpControl) &&
           lpHost->isAncestorOf(lpWidget);
}

void FocusMark::release()
{
    m_lpControl = nullptr;
    if (m_lpRing)
        m_lpRing->hide();
}
