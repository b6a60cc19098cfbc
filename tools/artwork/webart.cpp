/*
 * Draws the dialog's still images through a caller's painter and builds the loading GIF byte by
 * byte. For the GIF, each frame is painted as an alpha mask whose bytes serve directly as palette
 * indexes, then packed by a fresh LZW writer and appended to one buffer. The file is written only
 * once that buffer is complete.
 */
#include "webart.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QtMath>

namespace {

void drawCard(QPainter &p, int nWidth, int nHeight, const QColor &stBody)
{
    // The card sits 6 pixels in: its corners stay inside the image's 10-pixel
    // corner slices, and the soft shadow fills the rest of the border.
    const int nInset = 6;
    // The rings overlap, so the shadow darkens towards the card. The alphas given to the brush are
    // 0, 1, 2, 4, 7 and 10, from the outermost ring inwards.
    for (int i = 0; i < nInset; ++i) {
        const int a = qRound(60.0 * (i + 1) * (i + 1) / (nInset * nInset));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, a / nInset));
        p.drawRoundedRect(QRectF(i, i + 1, nWidth - 2 * i, nHeight - 2 * i - 1), nInset - i + 4, nInset - i + 4);
    }
    p.setBrush(stBody);
    p.drawRoundedRect(QRectF(nInset, nInset, nWidth - 2 * nInset, nHeight - 2 * nInset), 4, 4);
}

// Half a pixel is left free on each side, so neighbouring buttons stay one pixel apart. States
// without a colour in the list are drawn grey.
void drawFillStrip(QPainter &p, int nWidth, int nHeight, const QList<QColor> &stColours)
{
    const qreal h = nHeight / 4.0;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i < stColours.size() ? stColours.at(i) : QColor(Qt::gray));
        p.drawRoundedRect(QRectF(0.5, i * h + 0.5, nWidth - 1, h - 1), 4, 4);
    }
}

// GIF's variable-length LZW, written in sub-blocks.
class CLzwWriter
{
public:
    explicit CLzwWriter(int nMinCode)
        : m_nMinCode(nMinCode)
    {
    }

    // Needs at least one index, and a new object for each frame: reset() leaves the output bytes
    // and pending bits as they are.
    QByteArray encode(const QByteArray &indexes)
    {
        reset();
        put(clearCode());
        int nPrefix = quint8(indexes.at(0));
        for (int i = 1; i < indexes.size(); ++i) {
            const int k = quint8(indexes.at(i));
            // The prefix code sits above the 8 bits of the next index, so each pair has its own
            // key: prefix 258 with index 5 gives 258 * 256 + 5 = 66053.
            const quint32 nKey = (quint32(nPrefix) << 8) | quint32(k);
            const auto it = m_dict.constFind(nKey);
            if (it != m_dict.constEnd()) {
                nPrefix = it.value();
                continue;
            }
            put(nPrefix);
            if (m_nNext < 4096) {
                m_dict.insert(nKey, m_nNext++);
                // The decoder adds each entry one code later than this side, so the width grows
                // only after code 512 has been assigned, not 511.
                if (m_nNext > (1 << m_nCodeSize) && m_nCodeSize < 12)
                    ++m_nCodeSize;
            } else {
                // The clear code must go out before reset(), while the width the decoder still
                // expects is in force.
                put(clearCode());
                reset();
            }
            nPrefix = k;
        }
        put(nPrefix);
        put(clearCode() + 1);
        if (m_nBits > 0)
            m_bytes.append(char(m_nBuffer & 0xFF));
        QByteArray out;
        // A sub-block's length is a single byte, hence 255 at most: 600 bytes become blocks of
        // 255, 255 and 90. A zero length ends the data.
        for (int i = 0; i < m_bytes.size(); i += 255) {
            const QByteArray block = m_bytes.mid(i, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append(char(0));
        return out;
    }

private:
    int clearCode() const { return 1 << m_nMinCode; }

    void reset()
    {
        m_dict.clear();
        m_nCodeSize = m_nMinCode + 1;
        // The two codes after the plain indexes mean clear and end; with 8-bit indexes these are
        // 256 and 257, and new entries start at 258.
        m_nNext = clearCode() + 2;
    }

    // Codes are packed lowest bit first. Code 256 in 9 bits on an empty buffer writes the byte 0
    // and keeps one set bit for the next call.
    void put(int nCode)
    {
        m_nBuffer |= quint32(nCode) << m_nBits;
        m_nBits += m_nCodeSize;
        while (m_nBits >= 8) {
            m_bytes.append(char(m_nBuffer & 0xFF));
            m_nBuffer >>= 8;
            m_nBits -= 8;
        }
    }

    int m_nMinCode;
    int m_nCodeSize = 0;
    int m_nNext = 0;
    QHash<quint32, int> m_dict;
    quint32 m_nBuffer = 0;
    int m_nBits = 0;
    QByteArray m_bytes;
};

// Low byte first, as GIF requires: 300 is written as 0x2C 0x01. Only the low 16 bits are kept.
void putWord(QByteArray &out, int n)
{
    out.append(char(n & 0xFF));
    out.append(char((n >> 8) & 0xFF));
}

// One frame as palette indexes: the ink's strength at each pixel.
QByteArray loadingFrame(int nWidth, int nHeight, int nFrame, int nFrames)
{
    QImage mask(nWidth, nHeight, QImage::Format_Alpha8);
    mask.fill(0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centre(nWidth / 2.0, nHeight * 0.36);
    const qreal ring = nWidth * 0.13;
    const qreal dot = nWidth * 0.03;
    for (int i = 0; i < nFrames; ++i) {
        // Adding nFrames keeps the remainder from going negative: in frame 1 of 8, dot 3 has age
        // 6. Strength falls from 1.0 to 0.25 with age, which needs at least two frames.
        const int nAge = (nFrame - i + nFrames) % nFrames; // 0: the bright dot
        const qreal strength = 1.0 - 0.75 * nAge / (nFrames - 1);
        const qreal a = qDegreesToRadians(-90.0 + 360.0 * i / nFrames);
        p.setBrush(QColor(0, 0, 0, qRound(255 * strength)));
        p.drawEllipse(QPointF(centre.x() + ring * qCos(a), centre.y() + ring * qSin(a)), dot * (1 + 0.3 * strength),
                      dot * (1 + 0.3 * strength));
    }
    p.end();
    QByteArray indexes;
    indexes.reserve(nWidth * nHeight);
    // Copied row by row, since QImage pads its scan lines to a multiple of four bytes.
    for (int y = 0; y < nHeight; ++y) {
        const uchar *lpLine = mask.constScanLine(y);
        indexes.append(reinterpret_cast<const char *>(lpLine), nWidth);
    }
    return indexes;
}

} // namespace

bool isWebArtShape(const QString &szShape)
{
    return szShape == QLatin1String("card") || szShape == QLatin1String("fillstrip");
}

bool drawWebArt(QPainter &p, int nWidth, int nHeight, const QString &szShape, const QList<QColor> &stColours)
{
    if (szShape == QLatin1String("card"))
        drawCard(p, nWidth, nHeight, stColours.value(0, Qt::white));
    else if (szShape == QLatin1String("fillstrip"))
        drawFillStrip(p, nWidth, nHeight, stColours);
    else
        return false;
    return true;
}

bool writeLoadingGif(const QString &szPath, int nWidth, int nHeight, const QColor &stInk)
{
    const int nFrames = 8;
    QByteArray out("GIF89a");
    putWord(out, nWidth);
    putWord(out, nHeight);
    out.append(char(0xF7)); // global table of 256 colours
    out.append(char(0));
    out.append(char(0));
    // Index 0 is white and 255 the full ink: for a red of 55, index 51 gives 255 - 200 * 0.2 =
    // 215.
    for (int i = 0; i < 256; ++i) {
        const qreal f = i / 255.0;
        out.append(char(qRound(255 + (stInk.red() - 255) * f)));
        out.append(char(qRound(255 + (stInk.green() - 255) * f)));
        out.append(char(qRound(255 + (stInk.blue() - 255) * f)));
    }
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    putWord(out, 0); // loop for ever
    out.append(char(0));
    for (int f = 0; f < nFrames; ++f) {
        // The length is passed because the last byte is zero and would be lost from a plain C
        // string.
        out.append("\x21\xF9\x04\x00", 4);
        putWord(out, 10); // 100 ms
        out.append(char(0));
        out.append(char(0));
        out.append(char(0x2C));
        putWord(out, 0);
        putWord(out, 0);
        putWord(out, nWidth);
        putWord(out, nHeight);
        out.append(char(0));
        out.append(char(8));
        out.append(CLzwWriter(8).encode(loadingFrame(nWidth, nHeight, f, nFrames)));
    }
    out.append(char(0x3B));
    QFile file(szPath);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}
