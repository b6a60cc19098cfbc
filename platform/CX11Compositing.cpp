/*
 * Answers whether translucent windows blend, asking QX11Info only on X11.
 */
#include "CX11Compositing.h"

#include <QX11Info>

bool CX11Compositing::isRunning() const
{
    if (!QX11Info::isPlatformX11())
        return true;
    return QX11Info::isCompositingManagerRunning();
}
