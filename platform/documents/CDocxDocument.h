#pragma once

#include "IDocxDocument.h"

#include <QByteArray>

// Our own minimal .docx package: content types, relationships and one document
// part, one paragraph per added text.
class CDocxDocument : public IDocxDocument
{
public:
    CDocxDocument();

    void addParagraph(const QString &szText) override;
    bool pack(QByteArray &szOut) override;

private:
    QByteArray m_body; // the <w:p> elements written so far
};
