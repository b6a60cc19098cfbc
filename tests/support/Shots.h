#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// The folder pictures of a test go to: VELMO_SHOTS_DIR when it is set, else
// build/screenshots/<szSub>/. Made when missing.
QString shotsDir(const QString &szSub);

// stArea of the screen as the X server shows it, popups and toasts included.
// Each shown window is first waited for until the server has exposed it and
// has its picture: a window mapped a moment ago shows nothing of its own yet.
// A null image when some window was never exposed.
QImage shownScreen(const QRect &stArea);
