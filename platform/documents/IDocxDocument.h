#pragma once

#include <QByteArray>
#include <QString>

// A word-processing document built paragraph by paragraph and saved as .docx.
class IDocxDocument
{
public:
    virtual ~IDocxDocument() = default;

    // Appends one paragraph holding the text.
    virtual void addParagraph(const QString &szText) = 0;
    // The whole document as the bytes of a .docx file, made in memory; false when
    // it cannot be made.
    virtual bool pack(QByteArray &szOut) = 0;
};
