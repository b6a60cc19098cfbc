#pragma once

#include <QString>

class QPainter;

// Images of the main window's form: button strips and state images whose
// states look clearly different, page-button faces, icons and pictures.
// Shapes (the last field of the line is the glyph):
//   strip <glyph>        vertical strip of four equal states: normal, hover, pressed, disabled
//   icon0..icon3 <glyph> one state of a button image (0 normal, 1 hover, 2 pressed or checked, 3 disabled)
//   page0..page3 <glyph> face of a business-type button in that state, icon in its top part
//   picture <glyph>      a picture (frame shadow, empty list, logo)
bool isFormArtShape(const QString &szShape);
bool drawFormArt(QPainter &p, int nWidth, int nHeight, const QString &szShape, const QString &szGlyph);
