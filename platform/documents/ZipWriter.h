#pragma once

#include <QByteArray>
#include <QVector>

// Zip packages of our own making, in memory: raw-deflated entries and the
// archive around them (the .xlsx and .docx writers' packages).
namespace ZipWriter {

// One piece of a part compressed on its own: raw deflate, ended on a byte
// boundary so that pieces made apart can follow each other; the last piece
// closes the stream.
struct Piece
{
    QByteArray data;
    unsigned long crc = 0;
    qint64 size = 0;
    bool ok = false;
};

Piece deflatePiece(const QByteArray &szData, bool blLast);

// One compressed entry of the package: its pieces' data as they were made,
// shared, not copied into one buffer before the package is.
struct Entry
{
    QByteArray name;
    QVector<QByteArray> data;
    qint64 compressedSize = 0;
    unsigned long crc = 0;
    qint64 size = 0;
    bool ok = true;

    void add(const Piece &stPiece);
};

// An entry of one whole part.
Entry wholeEntry(const char *szName, const QByteArray &szData);

// Appends the entries to szOut as a zip archive, each entry's data freed once
// it is in; false when any part is too large for one without its 64-bit extensions.
// Its offsets count from the start of szOut: written whole to a file, what szOut
// held before is a prefix the archive's readers step over.
bool writeZip(QByteArray &szOut, QVector<Entry> &stEntries);

} // namespace ZipWriter
