/*
 * Collects paragraphs as XML text and, on saving, wraps them into a zip package built in memory
 * with libzip. addParagraph only appends to the body; pack puts head and tail around it, adds the
 * three parts, closes the archive and reads the finished bytes back from its buffer, and save then
 * writes them out in one call. Saving does not clear the body, so later paragraphs extend the same
 * document.
 */
#include "CDocxDocument.h"

#include "WholeFile.h"

#include <cstdio>
#include <zip.h>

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
    // Replaced one for one, so the length stays: a, line feed, b becomes a, U+FFFD, b. Tab passes.
    QString szOut = szText;
    for (QChar &ch : szOut)
        if ((ch.unicode() < 0x20 && ch != QLatin1Char('\t')) || ch.unicode() >= 0xFFFE)
            ch = QChar(0xFFFD);
    return szOut;
}

bool addPart(zip_t *lpZip, const char *szName, const QByteArray &data)
{
    // The final 0 leaves the bytes with the caller: libzip neither copies nor frees them.
    zip_source_t *lpSource = zip_source_buffer(lpZip, data.constData(), zip_uint64_t(data.size()), 0);
    if (!lpSource)
        return false;
    // A successful add hands the source to the archive; only after a failed one is it still ours
    // to free.
    if (zip_file_add(lpZip, szName, lpSource, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(lpSource);
        return false;
    }
    return true;
}

} // namespace

CDocxDocument::CDocxDocument() = default;

void CDocxDocument::addParagraph(const QString &szText)
{
    m_body += "<w:p><w:r><w:t xml:space=\"preserve\">";
    // Escaped so that an ampersand or angle bracket in the text cannot break the XML.
    m_body += xmlSafe(szText).toHtmlEscaped().toUtf8();
    m_body += "</w:t></w:r></w:p>";
}

bool CDocxDocument::save(const QString &szPath, const CEntryId &stReserved)
{
    // Made in memory and written in one go through the file system, which never
    // follows a link at the path (libzip would open the path by name itself).
    QByteArray szPackage;
    return pack(szPackage) && saveWholeFile(szPath, szPackage, stReserved) == 0;
}

bool CDocxDocument::pack(QByteArray &szOut) const
{
    zip_error_t stError;
    zip_error_init(&stError);
    zip_source_t *lpBuffer = zip_source_buffer_create(nullptr, 0, 0, &stError);
    zip_t *lpZip = lpBuffer ? zip_open_from_source(lpBuffer, ZIP_CREATE | ZIP_TRUNCATE, &stError) : nullptr;
    zip_error_fini(&stError);
    if (!lpZip) {
        // A failed open does not take the buffer over, so it is released here.
        if (lpBuffer)
            zip_source_free(lpBuffer);
        return false;
    }
    // The archive gives up its hold on the buffer when closed: ours keeps the bytes.
    zip_source_keep(lpBuffer);
    // The parts must live until zip_close has written them.
    const QByteArray types(kContentTypes);
    const QByteArray rels(kRootRels);
    const QByteArray document = QByteArray(kDocumentHead) + m_body + kDocumentTail;
    // zip_close runs only once all three parts are in; when it fails the archive stays open and
    // has to be discarded.
    if (!addPart(lpZip, "[Content_Types].xml", types) || !addPart(lpZip, "_rels/.rels", rels)
        || !addPart(lpZip, "word/document.xml", document) || zip_close(lpZip) != 0) {
        zip_discard(lpZip);
        // zip_discard dropped the archive's hold; this drops the one zip_source_keep added.
        zip_source_free(lpBuffer);
        return false;
    }
    bool blRead = false;
    if (zip_source_open(lpBuffer) == 0) {
        zip_int64_t nSize = -1;
        // The position at the end is the size; 0x7FFFFFFF or more is refused, as resize below
        // takes an int.
        if (zip_source_seek(lpBuffer, 0, SEEK_END) == 0 && (nSize = zip_source_tell(lpBuffer)) >= 0
            && nSize < 0x7FFFFFFF && zip_source_seek(lpBuffer, 0, SEEK_SET) == 0) {
            szOut.resize(int(nSize));
            blRead = zip_source_read(lpBuffer, szOut.data(), zip_uint64_t(nSize)) == nSize;
        }
        zip_source_close(lpBuffer);
    }
    zip_source_free(lpBuffer);
    return blRead;
}
