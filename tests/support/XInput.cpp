/*
 * Sends mouse and key input to the X server through the XTest extension, so a test's events reach
 * the window the way a device's do. All calls share the connection from display(), which is
 * separate from Qt's own, and those that send input end with XSync(). press() and wheel() move the
 * pointer first, and click() is press() followed by release(). A true result means the server has
 * processed the events, not that a widget has reacted; clickWidget() is the one that waits for
 * that.
 */
#include "XInput.h"

#include <QGuiApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QVector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace XInput {

namespace {

// One connection of its own for the process; the server merges its input with
// every other client's, as it does a real device's.
Display *display()
{
    // The lambda runs once and a null result is kept too. A first call before the QGuiApplication
    // exists would find no platform name and leave input unavailable for the rest of the process.
    static Display *s_lpDisplay = [] {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return static_cast<Display *>(nullptr);
        Display *lpDisplay = XOpenDisplay(nullptr);
        int nEvent = 0, nError = 0, nMajor = 0, nMinor = 0;
        if (lpDisplay && !XTestQueryExtension(lpDisplay, &nEvent, &nError, &nMajor, &nMinor)) {
            // Closed again so that null stands for a missing extension as well as for a missing
            // display.
            XCloseDisplay(lpDisplay);
            lpDisplay = nullptr;
        }
        return lpDisplay;
    }();
    return s_lpDisplay;
}

// X counts the left button as 1, the middle as 2 and the right as 3; any button not named here is
// sent as the left one.
unsigned int buttonNumber(Qt::MouseButton emButton)
{
    switch (emButton) {
    case Qt::MiddleButton: return 2;
    case Qt::RightButton: return 3;
    default: return 1;
    }
}

// Key_C gives XK_a + 2, which is XK_c. Backtab shares the Tab key, and keyClick() adds the Shift.
// A key without a mapping gives NoSymbol, which makes keyClick() return false before it sends
// anything.
KeySym keySymOf(int nKey)
{
    switch (nKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return XK_Tab;
    case Qt::Key_Return: return XK_Return;
    case Qt::Key_Enter: return XK_KP_Enter;
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Space: return XK_space;
    default: break;
    }
    // Letters (lower case) and digits, as an unshifted key gives them.
    if (nKey >= Qt::Key_A && nKey <= Qt::Key_Z)
        return XK_a + (nKey - Qt::Key_A);
    if (nKey >= Qt::Key_0 && nKey <= Qt::Key_9)
        return XK_0 + (nKey - Qt::Key_0);
    return NoSymbol;
}

// Logical pixels to the server's device pixels.
QPoint devicePoint(const QPoint &stGlobal)
{
    // At a ratio of 2 the point (100, 80) becomes (200, 160). A point on no screen is passed on
    // unscaled.
    const QScreen *lpScreen = QGuiApplication::screenAt(stGlobal);
    const qreal dRatio = lpScreen ? lpScreen->devicePixelRatio() : 1.0;
    return QPoint(qRound(stGlobal.x() * dRatio), qRound(stGlobal.y() * dRatio));
}

// Whether a widget has had a mouse button's release since it was installed.
class CReleaseSeen : public QObject
{
public:
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *lpEvent) override
    {
        seen = seen || lpEvent->type() == QEvent::MouseButtonRelease;
        // False lets the event go on to the widget, which still has to act on the click.
        return false;
    }
};

// Longest wait for a click to come through on a busy machine; it ends as soon as it has.
constexpr int kClickMs = 30000;

} // namespace

bool available()
{
    return display() != nullptr;
}

bool moveTo(const QPoint &stGlobal)
{
    Display *lpDisplay = display();
    if (!lpDisplay)
        return false;
    const QPoint stAt = devicePoint(stGlobal);
    // Screen -1 stands for the screen the pointer is on.
    XTestFakeMotionEvent(lpDisplay, -1, stAt.x(), stAt.y(), CurrentTime);
    // Without this the event could stay in Xlib's output buffer while the test already waits for
    // its effect.
    XSync(lpDisplay, False);
    return true;
}

bool click(const QPoint &stGlobal, Qt::MouseButton emButton)
{
    return press(stGlobal, emButton) && release(emButton);
}

// The release has to reach this very widget: a child that covers its centre and accepts the event
// keeps it from the filter.
bool clickWidget(QWidget *lpWidget)
{
    CReleaseSeen stSeen;
    // The click may delete the widget, for instance by closing its dialog, so after it only this
    // guarded pointer is asked.
    const QPointer<QWidget> stWidget(lpWidget);
    // A widget still being laid out or shown is waited for, as a user waits to see it.
    if (!QTest::qWaitFor([&stWidget] { return stWidget && stWidget->isVisible(); }))
        return false;
    lpWidget->installEventFilter(&stSeen);
    // The wait also ends when the widget is gone. The last test of seen then decides: deleted
    // after the release is true, deleted without one is false.
    const bool blTaken = click(lpWidget->mapToGlobal(lpWidget->rect().center())) &&
        QTest::qWaitFor([&stSeen, &stWidget] { return stSeen.seen || !stWidget; }, kClickMs) && stSeen.seen;
    if (stWidget)
        stWidget->removeEventFilter(&stSeen);
    return blTaken;
}

bool holdsInputFocus(const QWidget *lpWindow)
{
    Display *lpDisplay = display();
    if (!lpDisplay || !lpWindow)
        return false;
    Window nFocus = None;
    int nRevert = 0;
    XGetInputFocus(lpDisplay, &nFocus, &nRevert);
    // The focus is compared with the top-level window's id, so any widget of the window may be
    // passed. A focus of None or PointerRoot matches no window.
    return nFocus == static_cast<Window>(lpWindow->window()->winId());
}

bool press(const QPoint &stGlobal, Qt::MouseButton emButton)
{
    if (!moveTo(stGlobal))
        return false;
    Display *lpDisplay = display();
    XTestFakeButtonEvent(lpDisplay, buttonNumber(emButton), True, CurrentTime);
    XSync(lpDisplay, False);
    return true;
}

bool waitUntilPointerFree()
{
    Display *lpDisplay = display();
    if (!lpDisplay)
        return false;
    // Taking the pointer for a moment succeeds only while nobody else holds it.
    return QTest::qWaitFor([lpDisplay] {
        // This connection is a client of its own, so a grab held by the tested program, such as an
        // open menu's, makes the attempt fail like anybody else's.
        const int nGrab = XGrabPointer(lpDisplay, DefaultRootWindow(lpDisplay), False, 0, GrabModeAsync, GrabModeAsync,
                                       None, None, CurrentTime);
        if (nGrab == GrabSuccess)
            XUngrabPointer(lpDisplay, CurrentTime);
        // Sends the ungrab at once; left in the buffer, it would let this grab swallow the next
        // click.
        XSync(lpDisplay, False);
        return nGrab == GrabSuccess;
    });
}

// Releases wherever the pointer is now, so press(), moveTo() and release() together make a drag.
bool release(Qt::MouseButton emButton)
{
    Display *lpDisplay = display();
    if (!lpDisplay)
        return false;
    XTestFakeButtonEvent(lpDisplay, buttonNumber(emButton), False, CurrentTime);
    XSync(lpDisplay, False);
    return true;
}

bool wheel(const QPoint &stGlobal, int nSteps)
{
    if (!moveTo(stGlobal))
        return false;
    Display *lpDisplay = display();
    // X reports the wheel as buttons 4 (up) and 5 (down).
    const unsigned int nButton = nSteps < 0 ? 4 : 5;
    // -3 sends three press and release pairs of button 4; 0 only moves the pointer and still
    // returns true.
    for (int i = 0; i < qAbs(nSteps); ++i) {
        XTestFakeButtonEvent(lpDisplay, nButton, True, CurrentTime);
        XTestFakeButtonEvent(lpDisplay, nButton, False, CurrentTime);
    }
    XSync(lpDisplay, False);
    return true;
}

bool keyClick(int nKey, Qt::KeyboardModifiers emModifiers)
{
    Display *lpDisplay = display();
    const KeySym nSym = keySymOf(nKey);
    if (!lpDisplay || nSym == NoSymbol)
        return false;
    if (nKey == Qt::Key_Backtab)
        emModifiers |= Qt::ShiftModifier;
    // Shift, Control and Alt are the modifiers that can be held; others in emModifiers are
    // ignored.
    const struct {
        Qt::KeyboardModifier emModifier;
        KeySym nSym;
    } stModifiers[] = {
        {Qt::ShiftModifier, XK_Shift_L}, {Qt::ControlModifier, XK_Control_L}, {Qt::AltModifier, XK_Alt_L}};
    QVector<KeyCode> stHeld;
    for (const auto &stModifier : stModifiers) {
        if (emModifiers & stModifier.emModifier)
            stHeld.append(XKeysymToKeycode(lpDisplay, stModifier.nSym));
    }
    const KeyCode nCode = XKeysymToKeycode(lpDisplay, nSym);
    // Every key code is known before the first event goes out, so a key missing from the keyboard
    // map cannot leave a modifier held down.
    if (nCode == 0 || stHeld.contains(0))
        return false;
    for (KeyCode nHeld : stHeld)
        XTestFakeKeyEvent(lpDisplay, nHeld, True, CurrentTime);
    XTestFakeKeyEvent(lpDisplay, nCode, True, CurrentTime);
    XTestFakeKeyEvent(lpDisplay, nCode, False, CurrentTime);
    // Released in reverse: Shift and Control go down in that order, and Control comes up before
    // Shift.
    for (auto it = stHeld.crbegin(); it != stHeld.crend(); ++it)
        XTestFakeKeyEvent(lpDisplay, *it, False, CurrentTime);
    XSync(lpDisplay, False);
    return true;
}

bool typeText(const QString &szText)
{
    Display *lpDisplay = display();
    if (!lpDisplay)
        return false;
    // Collected first, so a text with one untypable character is refused whole instead of being
    // typed in part. An empty text sends nothing and returns true.
    QVector<KeyCode> stCodes;
    for (const QChar cLetter : szText) {
        // A Latin-1 character's key symbol is its own code.
        const bool blTypable = (cLetter >= QLatin1Char('a') && cLetter <= QLatin1Char('z')) ||
                               (cLetter >= QLatin1Char('0') && cLetter <= QLatin1Char('9')) ||
                               cLetter == QLatin1Char('.');
        const KeyCode nCode = blTypable ? XKeysymToKeycode(lpDisplay, KeySym(cLetter.unicode())) : 0;
        if (nCode == 0)
            return false;
        stCodes.append(nCode);
    }
    for (KeyCode nCode : stCodes) {
        XTestFakeKeyEvent(lpDisplay, nCode, True, CurrentTime);
        XTestFakeKeyEvent(lpDisplay, nCode, False, CurrentTime);
    }
    XSync(lpDisplay, False);
    return true;
}

} // namespace XInput
