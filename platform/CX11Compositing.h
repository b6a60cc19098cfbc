#pragma once

#include "ICompositing.h"

// Asks the X server whether a compositing manager owns the screen. Other
// platforms (Wayland, offscreen) always blend translucent windows.
class CX11Compositing : public ICompositing
{
public:
    bool isRunning() const override;
};
