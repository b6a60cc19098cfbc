#pragma once

// The dots per inch the desktop asks programs to draw at, read from the X
// server before any application object exists: the Xft.dpi resource a
// desktop's display settings write, else the screen's size in millimetres.
// 0 when there is no X display to ask (another platform, no DISPLAY).
double desktopDpi();
