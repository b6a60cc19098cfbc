/*
 * Makes documents through a replaceable maker held in a function-local static; while that is
 * empty, a CDocxDocument is built.
 */
#include "DocxDocuments.h"

#include "CDocxDocument.h"

namespace DocxDocuments {
namespace {
DocumentMaker &maker()
{
    static DocumentMaker s_fnMaker;
    return s_fnMaker;
}
} // namespace

std::unique_ptr<IDocxDocument> newDocument()
{
    return maker() ? maker()() : std::make_unique<CDocxDocument>();
}

void setDocumentMaker(DocumentMaker fnMaker)
{
    maker() = std::move(fnMaker);
}

} // namespace DocxDocuments
