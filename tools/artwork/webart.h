#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QPainter;

// Images of the web-page dialog:
//   card <body>                shadowed card for a 10-pixel border image
//   fillstrip <c0> <c1> <c2> <c3>  vertical strip of four rounded buttons, one colour per state
bool isWebArtShape(const QString &szShape);
bool drawWebArt(QPainter &p, int nWidth, int nHeight, const QString &szShape, const QList<QColor> &stColours);

// The loading animation: a ring of dots with a bright dot running round it,
// in colour on white, as an endlessly looping GIF.
bool writeLoadingGif(const QString &szPath, int nWidth, int nHeight, const QColor &stInk);
