#include "ZipWriter.h"

#include <QDateTime>
#include <zlib.h>

namespace ZipWriter {
namespace {

void put16(QByteArray &szOut, quint32 n)
{
    szOut += char(n & 0xFF);
    szOut += char((n >> 8) & 0xFF);
}

void put32(QByteArray &szOut, quint32 n)
{
    put16(szOut, n & 0xFFFF);
    put16(szOut, n >> 16);
}

// The fields local and central headers share, from "version needed" to the name's length.
QByteArray commonHeader(const Entry &stEntry, quint32 nDosTime)
{
    QByteArray szOut;
    put16(szOut, 20);     // version needed: deflate
    put16(szOut, 0x0800); // names in UTF-8
    put16(szOut, 8);      // deflated
    put32(szOut, nDosTime);
    put32(szOut, quint32(stEntry.crc));
    put32(szOut, quint32(stEntry.compressedSize));
    put32(szOut, quint32(stEntry.size));
    put16(szOut, quint32(stEntry.name.size()));
    put16(szOut, 0); // no extra field
    return szOut;
}

quint32 dosTime(const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    const quint32 nDate = quint32(qMax(0, d.year() - 1980) << 9 | d.month() << 5 | d.day());
    const quint32 nTime = quint32(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
    return nDate << 16 | nTime;
}

} // namespace

Piece deflatePiece(const QByteArray &szData, bool blLast)
{
    Piece stPiece;
    stPiece.size = szData.size();
    stPiece.crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(szData.constData()), uInt(szData.size()));
    z_stream stream = {};
    // The fastest level: a sheet of names shrinks nearly as well, at a third of the time.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return stPiece;
    stPiece.data.resize(int(deflateBound(&stream, uLong(szData.size()))) + 16);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(szData.constData()));
    stream.avail_in = uInt(szData.size());
    stream.next_out = reinterpret_cast<Bytef *>(stPiece.data.data());
    stream.avail_out = uInt(stPiece.data.size());
    const int nResult = deflate(&stream, blLast ? Z_FINISH : Z_SYNC_FLUSH);
    stPiece.ok = (blLast ? nResult == Z_STREAM_END : nResult == Z_OK) && stream.avail_in == 0;
    stPiece.data.truncate(int(stream.total_out));
    // Room was made for the worst case, about the input's size: a piece kept
    // until its package is written keeps only what it holds.
    stPiece.data.squeeze();
    deflateEnd(&stream);
    return stPiece;
}

void Entry::add(const Piece &stPiece)
{
    ok = ok && stPiece.ok;
    data.append(stPiece.data);
    compressedSize += stPiece.data.size();
    crc = crc32_combine(crc, stPiece.crc, z_off_t(stPiece.size));
    size += stPiece.size;
}

Entry wholeEntry(const char *szName, const QByteArray &szData)
{
    Entry stEntry;
    stEntry.name = szName;
    stEntry.add(deflatePiece(szData, true));
    return stEntry;
}

bool writeZip(QByteArray &szOut, QVector<Entry> &stEntries)
{
    const quint32 nTime = dosTime(QDateTime::currentDateTime());
    QByteArray szCentral;
    // Offsets count from the buffer's start, where the file it is written to starts.
    qint64 nOffset = szOut.size();
    // The archive is made in one buffer of its final size: no copy of it as it grows.
    qint64 nBytes = szOut.size() + 22;
    for (const Entry &stEntry : stEntries)
        nBytes += 76 + 2 * stEntry.name.size() + stEntry.compressedSize;
    if (nBytes >= 0x7FFFFFFF)
        return false;
    szOut.reserve(int(nBytes));
    for (Entry &stEntry : stEntries) {
        if (!stEntry.ok || stEntry.size >= 0xFFFFFFFFLL || nOffset >= 0xFFFFFFFFLL)
            return false;
        QByteArray szLocal;
        put32(szLocal, 0x04034b50);
        szLocal += commonHeader(stEntry, nTime);
        szLocal += stEntry.name;
        szOut += szLocal;
        for (const QByteArray &szPiece : qAsConst(stEntry.data))
            szOut += szPiece;
        put32(szCentral, 0x02014b50);
        put16(szCentral, 20); // made by: MS-DOS conventions
        szCentral += commonHeader(stEntry, nTime);
        put16(szCentral, 0); // no comment
        put16(szCentral, 0); // disk 0
        put16(szCentral, 0); // internal attributes
        put32(szCentral, 0); // external attributes
        put32(szCentral, quint32(nOffset));
        szCentral += stEntry.name;
        nOffset = szOut.size();
        stEntry.data.clear(); // its pieces are in: those no one else holds go now
    }
    if (nOffset >= 0xFFFFFFFFLL)
        return false;
    QByteArray szEnd;
    put32(szEnd, 0x06054b50);
    put16(szEnd, 0);
    put16(szEnd, 0);
    put16(szEnd, quint32(stEntries.size()));
    put16(szEnd, quint32(stEntries.size()));
    put32(szEnd, quint32(szCentral.size()));
    put32(szEnd, quint32(nOffset));
    put16(szEnd, 0);
    szOut += szCentral;
    szOut += szEnd;
    return true;
}

} // namespace ZipWriter
