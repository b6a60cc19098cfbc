#pragma once

#include "EntryId.h"

#include <QString>

// A word-processing document built paragraph by paragraph and saved as .docx.
class IDocxDocument
{
public:
    virtual ~IDocxDocument() = default;

    // Appends one paragraph holding the text.
    virtual void addParagraph(const QString &szText) = 0;
    // Writes the whole document to the path (replacing its content, never through
    // a link); with stReserved, only into the file made under that identity
    // (IFileSystem::createNewFile). False when it could not.
    virtual bool save(const QString &szPath, const CEntryId &stReserved = CEntryId()) = 0;
};
