#pragma once

// Whether translucent windows are blended with what lies under them. On X11
// that takes a compositing manager; without one (common on light desktops) the
// clear pixels of a translucent window show black, so frames drop the margin
// that would hold their shadow. Tests install a fake.
class ICompositing
{
public:
    virtual ~ICompositing() = default;

    virtual bool isRunning() const = 0;

    // The installed answer, or the desktop's when none is installed.
    static ICompositing *current();
    // Installs lpCompositing (not owned); null goes back to the desktop's.
    static void setCurrent(ICompositing *lpCompositing);
};
