#include "XInput.h"

#include <QVector>
#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace XInput {

namespace {

KeySym keySymOf(int nKey)
{
    switch (nKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return XK_Tab;
    case Qt::Key_Return:
        return XK_Return;
    case Qt::Key_Enter:
        return XK_KP_Enter;
    case Qt::Key_Escape:
        return XK_Escape;
    case Qt::Key_Space:
        return XK_space;
    default:
        return NoSymbol;
    }
}

bool hasXTest(Display *lpDisplay)
{
    int nEvent = 0;
    int nError = 0;
    int nMajor = 0;
    int nMinor = 0;
    return XTestQueryExtension(lpDisplay, &nEvent, &nError, &nMajor, &nMinor);
}

} // namespace

bool keyClick(int nKey, Qt::KeyboardModifiers emModifiers)
{
    if (!QX11Info::isPlatformX11())
        return false;
    Display *lpDisplay = QX11Info::display();
    const KeySym nSym = keySymOf(nKey);
    if (!lpDisplay || nSym == NoSymbol || !hasXTest(lpDisplay))
        return false;
    if (nKey == Qt::Key_Backtab)
        emModifiers |= Qt::ShiftModifier;
    QVector<KeyCode> stHeld;
    const struct {
        Qt::KeyboardModifier emModifier;
        KeySym nSym;
    } stModifiers[] = {
        {Qt::ShiftModifier, XK_Shift_L}, {Qt::ControlModifier, XK_Control_L}, {Qt::AltModifier, XK_Alt_L}};
    for (const auto &stModifier : stModifiers) {
        if (emModifiers & stModifier.emModifier)
            stHeld.append(XKeysymToKeycode(lpDisplay, stModifier.nSym));
    }
    const KeyCode nCode = XKeysymToKeycode(lpDisplay, nSym);
    if (nCode == 0 || stHeld.contains(0))
        return false;
    for (KeyCode nHeld : stHeld)
        XTestFakeKeyEvent(lpDisplay, nHeld, True, CurrentTime);
    XTestFakeKeyEvent(lpDisplay, nCode, True, CurrentTime);
    XTestFakeKeyEvent(lpDisplay, nCode, False, CurrentTime);
    for (auto it = stHeld.crbegin(); it != stHeld.crend(); ++it)
        XTestFakeKeyEvent(lpDisplay, *it, False, CurrentTime);
    XFlush(lpDisplay);
    return true;
}

} // namespace XInput
