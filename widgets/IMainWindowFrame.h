#pragma once

#include <QRect>

class QWidget;

// What the toolkit uses of the main window's frame. The main window lives in a
// higher layer, so it implements this and is published here while it lives.
class IMainWindowFrame
{
public:
    // The main window, or null before it is built and after it is gone.
    static IMainWindowFrame *current() { return s_current; }

    virtual QWidget *frameWindow() = 0;
    // Contents margin of the frame layout (10 normal, 0 maximised).
    virtual int frameMargin() const = 0;
    // Geometry the window had before it maximised itself.
    virtual QRect savedNormalGeometry() const = 0;

protected:
    IMainWindowFrame() { s_current = this; }
    virtual ~IMainWindowFrame()
    {
        if (s_current == this)
            s_current = nullptr;
    }
    IMainWindowFrame(const IMainWindowFrame &) = delete;
    IMainWindowFrame &operator=(const IMainWindowFrame &) = delete;

private:
    static inline IMainWindowFrame *s_current = nullptr;
};
