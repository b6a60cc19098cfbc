/*
 * Draws numbers from Qt's global generator, which threads may share, and builds random texts from
 * them one character at a time.
 */
#include "RandomText.h"

#include <QRandomGenerator64>

int randomBounded(int nLowest, int nHighest)
{
    if (nHighest <= nLowest)
        return nLowest;
    // The span may exceed INT_MAX (e.g. INT_MIN..INT_MAX), so draw it unsigned.
    const quint32 nSpan = quint32(qint64(nHighest) - qint64(nLowest));
    // For 5 and 8 the span is 3, the draw 0 to 2 and the result 5 to 7; 64-bit sums keep negative
    // bounds exact.
    return int(qint64(nLowest) + qint64(QRandomGenerator64::global()->bounded(nSpan)));
}

int randomBounded(int nHighest)
{
    return randomBounded(0, nHighest);
}

QString randomString(int nLength, bool blDigits)
{
    QString szResult;
    if (nLength <= 0)
        return szResult;
    szResult.reserve(nLength);
    while (szResult.size() < nLength) {
        switch (randomBounded(3)) {
        case 0:
            szResult.append(QChar('A' + randomBounded(26)));
            break;
        case 1:
            szResult.append(QChar('a' + randomBounded(26)));
            break;
        default:
            // Without digits this draw adds nothing and the loop draws again, so upper and lower
            // case stay equally likely.
            if (blDigits)
                szResult.append(QChar('0' + randomBounded(10)));
            break;
        }
    }
    return szResult;
}
