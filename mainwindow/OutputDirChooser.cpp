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
    const QEvent::Type emType = lpEvent->type();
    if (emType == QEvent::EnabledChange) {
        show(m_field->isEnabled() ? EmLook::Normal : EmLook::Disabled);
        return false;
    }
    const bool blPress = emType == QEvent::MouseButtonPress &&
                         (static_cast<QMouseEvent *>(lpEvent)->buttons() & Qt::LeftButton);
    const auto *lpKey = emType == QEvent::KeyPress ? static_cast<QKeyEvent *>(lpEvent) : nullptr;
    const bool blKey = lpKey && (lpKey->key() == Qt::Key_Space || lpKey->key() == Qt::Key_Return ||
                                 lpKey->key() == Qt::Key_Enter) &&
                       (lpKey->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool blLeave = emType == QEvent::MouseButtonRelease || emType == QEvent::HoverLeave;
    if (!blPress && !blKey && !blLeave && emType != QEvent::HoverEnter)
        return false;
    if (!m_field->isEnabled()) {
        show(EmLook::Disabled);
    } else if (emType == QEvent::HoverEnter) {
        show(EmLook::Hover);
    } else if (blLeave) {
        show(EmLook::Normal);
    } else if (!lpKey || !lpKey->isAutoRepeat()) {
        // A held key opens the picker once.
        show(EmLook::Pressed);
        // The picker runs a loop of its own, in which the window may go.
        const QPointer<COutputDirChooser> lpAlive(this);
        m_choose();
        // A key's release goes to the picker: the press ends here.
        if (lpAlive && blKey)
            show(m_field->underMouse() ? EmLook::Hover : EmLook::Normal);
    }
    return true;
}

void COutputDirChooser::show(EmLook emLook)
{
    m_picture->setStyleSheet(sheetOf(emLook));
}
