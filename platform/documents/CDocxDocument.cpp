#include "CDocxDocument.h"

#include <QThread>

#include <cstring>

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

const char kParagraphHead[] = "<w:p><w:r><w:t xml:space=\"preserve\">";
const char kParagraphTail[] = "</w:t></w:r></w:p>";

// Paragraphs gathered before they go to be compressed: pieces large enough to
// shrink well, small enough that a long list never lies about uncompressed.
constexpr int kPieceBytes = 1 << 20;

// XML 1.0 cannot carry most control characters nor U+FFFE and U+FFFF, which a
// file name on Linux may hold: they become U+FFFD.
bool xmlCannotCarry(ushort ch)
{
    return (ch < 0x20 && ch != '\t') || ch >= 0xFFFE;
}

// The text as element content, the long way: characters XML cannot carry
// replaced, then escaped and encoded.
void appendSlowly(QByteArray &szOut, const QString &szText)
{
    QString szSafe = szText;
    for (QChar &ch : szSafe)
        if (xmlCannotCarry(ch.unicode()))
            ch = QChar(QChar::ReplacementCharacter);
    szOut += szSafe.toHtmlEscaped().toUtf8();
}

// The same written straight into szOut in one pass, for the texts nearly every
// paragraph holds: no surrogate, which the long way encodes.
void appendText(QByteArray &szOut, const QString &szText)
{
    const int nFrom = szOut.size();
    // At most six bytes a character ("&quot;"); the size is set right after.
    szOut.resize(nFrom + 6 * szText.size());
    char *p = szOut.data() + nFrom;
    for (const QChar chText : szText) {
        ushort c = chText.unicode();
        if (c >= 0xD800 && c < 0xE000) {
            szOut.truncate(nFrom);
            appendSlowly(szOut, szText);
            return;
        }
        if (xmlCannotCarry(c))
            c = QChar::ReplacementCharacter;
        if (c < 0x80) {
            const char *szEntity = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;"
                                                                                                    : nullptr;
            if (szEntity) {
                const size_t n = std::strlen(szEntity);
                std::memcpy(p, szEntity, n);
                p += n;
            } else {
                *p++ = char(c);
            }
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    szOut.truncate(int(p - szOut.constData()));
}

} // namespace

CDocxDocument::CDocxDocument()
{
    m_part.name = "word/document.xml";
    m_body = kDocumentHead;
}

CDocxDocument::~CDocxDocument()
{
    // Pieces still being made read nothing of ours, but are waited for all the same.
    for (auto &stPending : m_pending)
        stPending.wait();
}

void CDocxDocument::addParagraph(const QString &szText)
{
    if (m_body.capacity() < kPieceBytes + kPieceBytes / 4)
        m_body.reserve(kPieceBytes + kPieceBytes / 4);
    m_body.append(kParagraphHead, int(sizeof kParagraphHead) - 1);
    appendText(m_body, szText);
    m_body.append(kParagraphTail, int(sizeof kParagraphTail) - 1);
    if (m_body.size() >= kPieceBytes)
        handOver();
}

void CDocxDocument::handOver()
{
    // Compressing is most of the work: as many pieces as there are cores are
    // made at once, and a writer faster than that waits for the oldest.
    takeFinished(size_t(qBound(2, QThread::idealThreadCount(), 8)) - 1);
    m_pending.push_back(std::async(std::launch::async, ZipWriter::deflatePiece, m_body, false));
    m_body = QByteArray();
}

void CDocxDocument::takeFinished(size_t nKeep)
{
    while (m_pending.size() > nKeep) {
        m_part.add(m_pending.front().get());
        m_pending.pop_front();
    }
}

bool CDocxDocument::pack(QByteArray &szOut)
{
    szOut.clear();
    takeFinished(0);
    // The part so far stays as it is: more paragraphs may follow a pack.
    ZipWriter::Entry stPart = m_part;
    stPart.add(ZipWriter::deflatePiece(m_body + kDocumentTail, true));
    QVector<ZipWriter::Entry> stEntries = {ZipWriter::wholeEntry("[Content_Types].xml", kContentTypes),
                                           ZipWriter::wholeEntry("_rels/.rels", kRootRels), stPart};
    return ZipWriter::writeZip(szOut, stEntries);
}
