#pragma once

#include "IDocxDocument.h"
#include "ZipWriter.h"

#include <QByteArray>
#include <deque>
#include <future>

// Our own minimal .docx package: content types, relationships and one document
// part, one paragraph per added text. The part is compressed in pieces on other
// threads as paragraphs come in: only the compressed document is kept, and
// packing is left with the last piece.
class CDocxDocument : public IDocxDocument
{
public:
    CDocxDocument();
    ~CDocxDocument() override;

    void addParagraph(const QString &szText) override;
    bool pack(QByteArray &szOut) override;

private:
    // The paragraphs not yet handed to a piece go to one being compressed;
    // pieces past the most being made at once are waited for into m_part.
    void handOver();
    void takeFinished(size_t nKeep);

    QByteArray m_body; // the <w:p> elements written since the last piece
    std::deque<std::future<ZipWriter::Piece>> m_pending; // in the part's order
    ZipWriter::Entry m_part; // the document part's pieces compressed so far
};
