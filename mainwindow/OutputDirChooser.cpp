#include "OutputDirChooser.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

QString COutputDirChooser::imageOf(EmLook emLook)
{
    switch (emLook) {
    case EmLook::Hover: return QStringLiteral(":/theme_default/imgs/index/btn_select_file-1.png");
    case EmLook::Pressed: return QStringLiteral(":/theme_default/imgs/index/btn_select_file-2.png");
    case EmLook::Disabled: return QStringLiteral(":/theme_default/imgs/index/output_dir_icon-3.png");
    case EmLook::Normal: break;
    }
    return QStringLiteral(":/theme_default/imgs/index/btn_select_file-0.png");
}

QString COutputDirChooser::sheetOf(EmLook emLook)
{
    return QStringLiteral("QLabel{border-image: url(%1)};").arg(imageOf(emLook));
}

COutputDirChooser::COutputDirChooser(QWidget *lpField, QLabel *lpPicture, std::function<void()> fnChoose)
    : QObject(lpField)
    , m_field(lpField)
    , m_picture(lpPicture)
    , m_choose(std::move(fnChoose))
{
    lpField->setAttribute(Qt::WA_Hover);
    lpField->setFocusPolicy(Qt::StrongFocus);
    lpField->installEventFilter(this);
}

bool COutputDirChooser::eventFilter(QObject *lpWatched, QEvent *lpEvent)
{
    if (lpWatched != m_field)
        return false;
    switch (lpEvent->type()) {
    case QEvent::EnabledChange:
        m_blPressed = false;
        show(m_field->isEnabled() ? restingLook() : EmLook::Disabled);
        return false;
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        // While the button is down, where the pointer is decides the look.
        if (m_blPressed)
            return false;
        if (!m_field->isEnabled())
            show(EmLook::Disabled);
        else
            show(lpEvent->type() == QEvent::HoverEnter ? EmLook::Hover : EmLook::Normal);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return mouseEvent(lpEvent->type(), static_cast<QMouseEvent *>(lpEvent));
    case QEvent::KeyPress:
        return keyPress(static_cast<QKeyEvent *>(lpEvent));
    default:
        return false;
    }
}

bool COutputDirChooser::mouseEvent(QEvent::Type emType, const QMouseEvent *lpMouse)
{
    if (!m_field->isEnabled())
        return false;
    // Mouse events reach the field from the picture too, in the field's coordinates.
    const bool blOver = m_field->rect().contains(lpMouse->pos());
    switch (emType) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (lpMouse->button() != Qt::LeftButton)
            return false;
        m_blPressed = true;
        show(EmLook::Pressed);
        return true;
    case QEvent::MouseMove:
        if (!m_blPressed)
            return false;
        // Slid off, the press shows no more, and a release there cancels it.
        show(blOver ? EmLook::Pressed : EmLook::Normal);
        return true;
    case QEvent::MouseButtonRelease:
        if (lpMouse->button() != Qt::LeftButton)
            return false;
        if (!m_blPressed) {
            // The press went elsewhere (or was cancelled): nothing to open.
            show(restingLook());
            return true;
        }
        m_blPressed = false;
        show(restingLook());
        if (blOver)
            choose();
        return true;
    default:
        return false;
    }
}

bool COutputDirChooser::keyPress(const QKeyEvent *lpKey)
{
    const bool blOpens = (lpKey->key() == Qt::Key_Space || lpKey->key() == Qt::Key_Return ||
                          lpKey->key() == Qt::Key_Enter) &&
                         (lpKey->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!blOpens || !m_field->isEnabled())
        return false;
    // A held key opens the picker once; the key's release goes to the picker,
    // so the press shows only while the picker is up.
    if (!lpKey->isAutoRepeat()) {
        show(EmLook::Pressed);
        choose();
    }
    return true;
}

void COutputDirChooser::choose()
{
    // The picker runs a loop of its own, in which the window may go.
    const QPointer<COutputDirChooser> lpAlive(this);
    m_choose();
    if (lpAlive)
        show(restingLook());
}

COutputDirChooser::EmLook COutputDirChooser::restingLook() const
{
    if (!m_field->isEnabled())
        return EmLook::Disabled;
    return m_field->underMouse() ? EmLook::Hover : EmLook::Normal;
}

void COutputDirChooser::show(EmLook emLook)
{
    m_picture->setStyleSheet(sheetOf(emLook));
}
