#include "CDocxDocument.h"

#include "ZipWriter.h"


namespace {

const char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

const char kRootRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

const char kDocumentHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";

const char kDocumentTail[] = "<w:sectPr/></w:body></w:document>";

// XML 1.0 cannot carry most control characters nor U+FFFE and U+FFFF, which a
// file name on Linux may hold.
QString xmlSafe(const QString &szText)
{
    QString szOut = szText;
    for (QChar &ch : szOut)
        if ((ch.unicode() < 0x20 && ch != QLatin1Char('\t')) || ch.unicode() >= 0xFFFE)
            ch = QChar(0xFFFD);
    return szOut;
}

} // namespace

CDocxDocument::CDocxDocument() = default;

void CDocxDocument::addParagraph(const QString &szText)
{
    m_body += "<w:p><w:r><w:t xml:space=\"preserve\">";
    m_body += xmlSafe(szText).toHtmlEscaped().toUtf8();
    m_body += "</w:t></w:r></w:p>";
}

bool CDocxDocument::pack(QByteArray &szOut)
{
    szOut.clear();
    QVector<ZipWriter::Entry> stEntries = {
        ZipWriter::wholeEntry("[Content_Types].xml", kContentTypes),
        ZipWriter::wholeEntry("_rels/.rels", kRootRels),
        ZipWriter::wholeEntry("word/document.xml", QByteArray(kDocumentHead) + m_body + kDocumentTail)};
    return ZipWriter::writeZip(szOut, stEntries);
}
