#pragma once

#include "IExcelBook.h"

#include <QByteArray>
#include <QIODevice>
#include <functional>
#include <memory>

class QXmlStreamReader;

// Reads the items of one container element of a large XML part on several
// threads, still streaming: the inflated text is cut between two items (where
// no markup can be open), each piece is parsed by its own QXmlStreamReader
// inside a wrapper that carries the part's namespace declarations (after a
// CXmlBoundsFilter), and the pieces' results are merged in file order on the
// calling thread; the text held at once stays within a few pieces. Text that
// cannot be cut safely (comments, CDATA, a document type, items without their
// own position) is left to the caller's sequential reader.
class CChunkedXmlReader
{
public:
    enum Outcome { Done, Unsplittable, Failed };

    // The result of one piece; parsed on a worker thread, merged in order.
    struct Piece
    {
        virtual ~Piece() = default;
        EmBookError error = BookOk;
        bool unsplittable = false; // the piece needs the sequential reader
    };
    using PieceParser = std::function<std::unique_ptr<Piece>(QXmlStreamReader &)>;
    // Takes a parsed piece in; an error stops the reading.
    using PieceMerger = std::function<EmBookError(Piece &)>;

    CChunkedXmlReader(const char *szContainer, const char *szItem);

    // Reads the device to its end. On Failed, error() tells why.
    Outcome run(QIODevice &stEntry, const PieceParser &fnParse, const PieceMerger &fnMerge);
    EmBookError error() const { return m_emError; }

private:
    bool fill(QIODevice &stEntry, QByteArray &buf, bool &blEof);
    bool readHead(QIODevice &stEntry, QByteArray &buf, int &nBodyAt, bool &blEof, bool &blEmpty);

    QByteArray m_container;
    QByteArray m_item;
    QByteArray m_prefix;   // of the container and its items, "" or "x:"
    QByteArray m_wrapOpen; // wrapper start tag with the namespace declarations
    EmBookError m_emError = BookOk;
};
