#pragma once

#include <functional>
#include <memory>

class IDocxDocument;

// Maker of new, empty documents. Tests may put a fake in its place.
namespace DocxDocuments {

std::unique_ptr<IDocxDocument> newDocument();

using DocumentMaker = std::function<std::unique_ptr<IDocxDocument>()>;
// An empty maker restores the real one.
void setDocumentMaker(DocumentMaker fnMaker);

} // namespace DocxDocuments
