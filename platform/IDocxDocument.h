#pragma once

#include <QString>

// A word-processing document built paragraph by paragraph and saved as .docx.
class IDocxDocument
{
public:
    virtual ~IDocxDocument() = default;

    // Appends one paragraph holding the text.
    virtual void addParagraph(const QString &szText) = 0;
    // Writes the whole document to the path (replacing it); false when it could not.
    virtual bool save(const QString &szPath) = 0;
};
