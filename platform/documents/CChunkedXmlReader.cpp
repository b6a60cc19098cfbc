#include "CChunkedXmlReader.h"

#include "CXmlBoundsFilter.h"

#include <QBuffer>
#include <QMap>
#include <QThread>
#include <QXmlStreamReader>
#include <deque>
#include <future>
#include <malloc.h>
#include <mutex>

namespace {

constexpr int kPieceBytes = 2 << 20;
// Without a place to cut in this much text the part is read sequentially.
constexpr int kMaxUncut = 8 << 20;
// Pieces parsed at once hold their text twice (bytes and characters) and their
// results until merged: past this many bytes in flight the oldest is merged first.
constexpr qint64 kMaxBytesInFlight = 16 << 20;

bool isNameChar(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
           || ch == '-' || ch == '.';
}

bool endsTagName(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '>' || ch == '/';
}

// Index of the '<' of the first start tag "<prefix:name" from nFrom, the prefix
// (with its colon) in szPrefix; -1 when there is none.
int findStartTag(const QByteArray &buf, int nFrom, const QByteArray &szName, QByteArray &szPrefix)
{
    for (int i = buf.indexOf(szName, nFrom); i >= 0; i = buf.indexOf(szName, i + 1)) {
        const int nEnd = i + szName.size();
        if (nEnd >= buf.size() || !endsTagName(buf.at(nEnd)))
            continue;
        int j = i - 1;
        if (j >= 0 && buf.at(j) == ':') {
            --j;
            while (j >= 0 && isNameChar(buf.at(j)))
                --j;
        }
        if (j >= 0 && buf.at(j) == '<' && (j == i - 1 || buf.at(i - 1) == ':')) {
            szPrefix = buf.mid(j + 1, i - j - 1);
            return j;
        }
    }
    return -1;
}

// Index just past the '>' closing the tag that starts at nAt, -1 when not in buf.
int tagEnd(const QByteArray &buf, int nAt, bool &blEmpty)
{
    char quote = 0;
    for (int i = nAt; i < buf.size(); ++i) {
        const char ch = buf.at(i);
        if (quote) {
            if (ch == quote)
                quote = 0;
        } else if (ch == '"' || ch == '\'') {
            quote = ch;
        } else if (ch == '>') {
            blEmpty = buf.at(i - 1) == '/';
            return i + 1;
        }
    }
    return -1;
}

// Index of the '<' of the last item start tag in buf after nFrom, -1 when none.
int lastItemStart(const QByteArray &buf, int nFrom, const QByteArray &szOpen)
{
    for (int i = buf.lastIndexOf(szOpen); i > nFrom; i = buf.lastIndexOf(szOpen, i - 1)) {
        const int nEnd = i + szOpen.size();
        if (nEnd < buf.size() && endsTagName(buf.at(nEnd)))
            return i;
    }
    return -1;
}

// Comments, CDATA sections and processing instructions may hide an item's
// start tag; a piece holding one is not cut.
bool cuttable(const QByteArray &piece)
{
    return !piece.contains("<!") && !piece.contains("<?");
}

// Blocks of a few megabytes are made and freed on many threads while a part
// is read. By default the C library starts to take blocks of a size it has
// freed once from its per-thread heaps, which keep what is freed: reading a
// million rows then took half as much again as the book keeps. A fixed
// threshold keeps such blocks mapped, so they go back when freed.
void keepLargeBlocksMapped()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] { mallopt(M_MMAP_THRESHOLD, 4 << 20); });
}

} // namespace

CChunkedXmlReader::CChunkedXmlReader(const char *szContainer, const char *szItem)
    : m_container(szContainer), m_item(szItem)
{
    keepLargeBlocksMapped();
}

bool CChunkedXmlReader::fill(QIODevice &stEntry, QByteArray &buf, bool &blEof)
{
    const int nOld = buf.size();
    buf.resize(nOld + kPieceBytes);
    const qint64 n = stEntry.read(buf.data() + nOld, kPieceBytes);
    buf.resize(nOld + int(qMax<qint64>(n, 0)));
    blEof = n <= 0;
    return n >= 0;
}

bool CChunkedXmlReader::readHead(QIODevice &stEntry, QByteArray &buf, int &nBodyAt, bool &blEof, bool &blEmpty)
{
    int nTag = -1;
    while ((nTag = findStartTag(buf, 0, m_container, m_prefix)) < 0 || (nBodyAt = tagEnd(buf, nTag, blEmpty)) < 0) {
        if (blEof || buf.size() > kMaxUncut || !fill(stEntry, buf, blEof))
            return false;
    }
    const QByteArray head = buf.left(nBodyAt);
    if (head.contains("<!DOCTYPE"))
        return false;
    // The namespaces in scope at the container, for the pieces' wrapper.
    QMap<QString, QString> stDeclared;
    QXmlStreamReader xml(head);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            for (const QXmlStreamNamespaceDeclaration &decl : xml.namespaceDeclarations())
                stDeclared.insert(decl.prefix().toString(), decl.namespaceUri().toString());
    m_wrapOpen = "<w";
    for (auto it = stDeclared.constBegin(); it != stDeclared.constEnd(); ++it) {
        m_wrapOpen += it.key().isEmpty() ? QByteArray(" xmlns=\"") : " xmlns:" + it.key().toUtf8() + "=\"";
        m_wrapOpen += it.value().toHtmlEscaped().toUtf8() + '"';
    }
    m_wrapOpen += '>';
    return true;
}

CChunkedXmlReader::Outcome CChunkedXmlReader::run(QIODevice &stEntry, const PieceParser &fnParse,
                                                  const PieceMerger &fnMerge)
{
    m_emError = BookOk;
    QByteArray buf;
    bool blEof = false;
    bool blEmpty = false;
    int nPos = 0;
    if (!readHead(stEntry, buf, nPos, blEof, blEmpty))
        return Unsplittable;
    if (blEmpty)
        return Done;

    const QByteArray itemOpen = '<' + m_prefix + m_item;
    const QByteArray containerClose = "</" + m_prefix + m_container + '>';
    const int nThreads = qBound(1, QThread::idealThreadCount(), 8);
    std::deque<std::pair<std::future<std::unique_ptr<Piece>>, qint64>> stPending;
    qint64 nBytesInFlight = 0;
    Outcome emOutcome = Done;
    // Merges the oldest piece; false when the reading must stop.
    auto fnMergeOldest = [&]() {
        std::unique_ptr<Piece> lpPiece = stPending.front().first.get();
        nBytesInFlight -= stPending.front().second;
        stPending.pop_front();
        if (emOutcome != Done)
            return false;
        EmBookError emError = lpPiece->error;
        if (lpPiece->unsplittable)
            emOutcome = Unsplittable;
        else if (emError == BookOk)
            emError = fnMerge(*lpPiece);
        if (emError != BookOk) {
            m_emError = emError;
            emOutcome = Failed;
        }
        return emOutcome == Done;
    };
    auto fnDispatch = [&](QByteArray piece) {
        if (!cuttable(piece)) {
            emOutcome = Unsplittable;
            return;
        }
        piece = m_wrapOpen + piece + "</w>";
        const qint64 nBytes = piece.size();
        // Unprefixed names read the same without namespace processing, which costs a fifth of the time.
        const bool blNamespaces = !m_prefix.isEmpty();
        auto fnPiece = [fnParse, piece = std::move(piece), blNamespaces]() mutable {
            // The piece starts between two items, so it is filtered on its own, in place.
            CXmlBoundsFilter filter;
            char *lpText = piece.data();
            const qint64 nKept = filter.feed(lpText, piece.size(), lpText);
            if (nKept < 0) {
                auto lpFailed = std::make_unique<Piece>();
                lpFailed->error = filter.error();
                return lpFailed;
            }
            piece.truncate(int(nKept));
            // Read through a device, the parser decodes a few kilobytes at a
            // time instead of the whole piece at once.
            QBuffer stText(&piece);
            stText.open(QIODevice::ReadOnly);
            QXmlStreamReader xml(&stText);
            xml.setNamespaceProcessing(blNamespaces);
            std::unique_ptr<Piece> lpPiece = fnParse(xml);
            if (lpPiece->error == BookOk && xml.hasError())
                lpPiece->error = BookCorrupt;
            return lpPiece;
        };
        stPending.emplace_back(std::async(std::launch::async, std::move(fnPiece)), nBytes);
        nBytesInFlight += nBytes;
        while ((int(stPending.size()) >= nThreads || nBytesInFlight > kMaxBytesInFlight) && fnMergeOldest()) {
        }
    };

    while (emOutcome == Done) {
        const int nClose = buf.indexOf(containerClose, nPos);
        if (nClose >= 0) {
            fnDispatch(buf.mid(nPos, nClose - nPos));
            break;
        }
        if (blEof) {
            m_emError = BookCorrupt;
            emOutcome = Failed;
            break;
        }
        const int nCut = buf.size() - nPos >= kPieceBytes ? lastItemStart(buf, nPos, itemOpen) : -1;
        if (nCut > nPos) {
            fnDispatch(buf.mid(nPos, nCut - nPos));
            buf.remove(0, nCut);
            nPos = 0;
            continue;
        }
        if (buf.size() - nPos > kMaxUncut) {
            emOutcome = Unsplittable;
            break;
        }
        if (!fill(stEntry, buf, blEof)) {
            m_emError = BookCorrupt;
            emOutcome = Failed;
        }
    }
    while (!stPending.empty())
        fnMergeOldest();
    return emOutcome;
}
