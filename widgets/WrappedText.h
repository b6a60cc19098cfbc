#pragma once

#include <QStringList>

class QFont;

// A text laid out in lines of a given width, so that a label shows all of it:
// a long folder path breaks after its separators (and between Chinese
// characters), a name too long for a line anywhere within it.
namespace WrappedText {

// szText in lines no wider than nWidth in stFont; joined, they give szText back.
QStringList lines(const QString &szText, const QFont &stFont, int nWidth);

// The lines of szText, or where those would be more than nMaxLines, of szText
// cut in the middle (an ellipsis standing for what went) to the most that fits.
QStringList fittedLines(const QString &szText, const QFont &stFont, int nWidth, int nMaxLines);

} // namespace WrappedText
