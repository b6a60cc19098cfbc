#include "WrappedText.h"

#include <QFont>
#include <QTextLayout>
#include <QTextOption>

namespace WrappedText {

namespace {

// szText with all but nKept characters at either end taken out of its middle;
// a character of two code units stays whole.
QString cutInMiddle(const QString &szText, int nKept)
{
    int nHead = nKept;
    if (nHead > 0 && szText.at(nHead).isLowSurrogate())
        --nHead;
    int nTail = szText.size() - nKept;
    if (nTail < szText.size() && szText.at(nTail).isLowSurrogate())
        ++nTail;
    return szText.left(nHead) + QChar(0x2026) + szText.mid(nTail);
}

} // namespace

QStringList lines(const QString &szText, const QFont &stFont, int nWidth)
{
    QTextLayout stLayout(szText, stFont);
    QTextOption stOption;
    stOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    stLayout.setTextOption(stOption);
    QStringList stLines;
    stLayout.beginLayout();
    for (QTextLine stLine = stLayout.createLine(); stLine.isValid(); stLine = stLayout.createLine()) {
        stLine.setLineWidth(nWidth);
        stLines << szText.mid(stLine.textStart(), stLine.textLength());
    }
    stLayout.endLayout();
    return stLines;
}

QStringList fittedLines(const QString &szText, const QFont &stFont, int nWidth, int nMaxLines)
{
    QStringList stLines = lines(szText, stFont, nWidth);
    if (stLines.size() <= nMaxLines)
        return stLines;
    // The most characters kept at either end whose lines still fit.
    int nLow = 0;
    int nHigh = szText.size() / 2;
    stLines = lines(cutInMiddle(szText, 0), stFont, nWidth);
    while (nLow < nHigh) {
        const int nMid = (nLow + nHigh + 1) / 2;
        const QStringList stTried = lines(cutInMiddle(szText, nMid), stFont, nWidth);
        if (stTried.size() <= nMaxLines) {
            nLow = nMid;
            stLines = stTried;
        } else {
            nHigh = nMid - 1;
        }
    }
    return stLines;
}

} // namespace WrappedText
