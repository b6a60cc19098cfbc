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
    bool save(const QString &szPath, const CEntryId &stReserved = CEntryId()) override;

private:
    // The whole package into szOut; false when it could not be made.
    bool pack(QByteArray &szOut) const;

    QByteArray m_body; // the <w:p> elements written so far
};
