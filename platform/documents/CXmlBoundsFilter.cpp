/*
 * Runs the bytes of an XML part through a state machine that copies, shrinks or drops them, and
 * stops with an error when a token grows too long, elements nest too deep or a declaration is met.
 * All state lives in the members, so a token may be split between feeds at any byte. The text
 * count runs from tag to tag, across comments, instructions and CDATA sections. CXmlBoundsDevice
 * puts the filter between a source device and its reader, filtering in the buffer the read was
 * given.
 */
#include "CXmlBoundsFilter.h"

#include <cstring>

namespace {

inline bool isBlank(char ch)
{
    return ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t';
}

// What may follow "<!": a comment or a CDATA section.
const QByteArray kCommentOpen("--");
const QByteArray kCDataOpen("[CDATA[");

} // namespace

qint64 CXmlBoundsFilter::fail(EmBookError emError)
{
    // The first error stays, and feed() refuses all input from then on.
    if (m_emError == BookOk)
        m_emError = emError;
    return -1;
}

bool CXmlBoundsFilter::growToken(qint64 &nLength, qint64 nBy)
{
    nLength += nBy;
    return nLength <= kMaxTokenBytes;
}

qint64 CXmlBoundsFilter::feed(const char *lpIn, qint64 n, char *lpOut)
{
    if (m_emError != BookOk)
        return -1;
    qint64 w = 0;
    qint64 i = 0;
    while (i < n) {
        switch (m_state) {
        case Text: {
            const char *lpLt = static_cast<const char *>(std::memchr(lpIn + i, '<', size_t(n - i)));
            const qint64 nEnd = lpLt ? lpLt - lpIn : n;
            qint64 nBlankTo = i;
            if (m_blTextBlank) {
                while (nBlankTo < nEnd && isBlank(lpIn[nBlankTo]))
                    ++nBlankTo;
                m_blTextBlank = nBlankTo == nEnd;
            }
            // With 300000 blanks after a tag, 262144 are copied and the other 37856 dropped; one
            // other character after them ends in BookTooLarge.
            const qint64 nKeep = qMin(nEnd - i, qMax<qint64>(0, kMaxTokenBytes - m_nText));
            std::memmove(lpOut + w, lpIn + i, size_t(nKeep));
            w += nKeep;
            m_nText += nKeep;
            // Past the bound only blanks may go on, and they are dropped.
            if (nKeep < nEnd - i && !m_blTextBlank)
                return fail(BookTooLarge);
            i = nEnd;
            if (lpLt) {
                m_state = Open;
                ++i;
            }
            break;
        }
        case Open: {
            // The '<' is held back until the next byte shows whether a comment may follow, as that
            // is dropped with its opening.
            const char ch = lpIn[i++];
            if (ch == '!') {
                m_state = Bang;
                m_bang.clear();
                break;
            }
            lpOut[w++] = '<';
            lpOut[w++] = ch;
            m_nTag = 2;
            m_chLast = ch;
            m_blEndTag = ch == '/';
            m_state = ch == '?' ? Instruction : Tag;
            break;
        }
        case Bang: {
            // Grows only while it is the start of one of the two openings: "[CD" goes on, "D"
            // fails.
            m_bang += lpIn[i++];
            if (m_bang == kCommentOpen) {
                m_state = Comment;
                // Counting starts after the opening, so its own two dashes do not close "<!-->".
                m_nMarks = 0;
            } else if (m_bang == kCDataOpen) {
                lpOut[w++] = '<';
                lpOut[w++] = '!';
                std::memcpy(lpOut + w, m_bang.constData(), size_t(m_bang.size()));
                w += m_bang.size();
                m_state = CData;
                m_nMarks = 0;
            } else if (!kCommentOpen.startsWith(m_bang) && !kCDataOpen.startsWith(m_bang)) {
                return fail(BookCorrupt); // a document type or other declaration
            }
            break;
        }
        case Tag:
        case Quoted: {
            // A tag is copied as runs; only a blank after a blank, or a blank
            // other than a space, breaks a run.
            qint64 nRun = i;
            auto fnFlush = [&]() {
                std::memmove(lpOut + w, lpIn + nRun, size_t(i - nRun));
                w += i - nRun;
                return growToken(m_nTag, i - nRun);
            };
            bool blClosed = false;
            while (i < n && !blClosed) {
                if (m_state == Quoted) {
                    // Inside quotes a '>' does not end the tag and blanks are kept.
                    const char *lpEnd = static_cast<const char *>(std::memchr(lpIn + i, m_chQuote, size_t(n - i)));
                    i = lpEnd ? lpEnd - lpIn + 1 : n;
                    if (lpEnd) {
                        m_state = Tag;
                        // The quote, not the value's last byte, so that a tag ending in b="x/"> is
                        // not taken for an empty element.
                        m_chLast = m_chQuote;
                    }
                    continue;
                }
                const char ch = lpIn[i];
                if (ch == '"' || ch == '\'') {
                    m_chQuote = ch;
                    m_state = Quoted;
                    ++i;
                } else if (ch == '>') {
                    ++i;
                    blClosed = true;
                } else if (isBlank(ch) && (ch != ' ' || m_chLast == ' ')) {
                    // In "a\n\tb" the newline ends the run "a" and becomes a space, and the tab is
                    // skipped: "a b" comes out. Only what is written counts towards the bound.
                    if (!fnFlush())
                        return fail(BookTooLarge);
                    if (m_chLast != ' ') {
                        lpOut[w++] = ' ';
                        m_chLast = ' ';
                        if (!growToken(m_nTag, 1))
                            return fail(BookTooLarge);
                    }
                    nRun = ++i;
                } else {
                    m_chLast = ch;
                    ++i;
                }
            }
            if (!fnFlush())
                return fail(BookTooLarge);
            if (blClosed) {
                // m_chLast still holds the byte before '>': a '/' there marks an element with no
                // end tag, which adds no depth. Depth 256 passes and 257 fails; a stray end tag
                // leaves it at 0.
                if (m_blEndTag)
                    m_nDepth = qMax(0, m_nDepth - 1);
                else if (m_chLast != '/' && ++m_nDepth > kMaxDepth)
                    return fail(BookTooLarge);
                m_state = Text;
                m_nText = 0;
                m_blTextBlank = true;
            }
            break;
        }
        case Instruction: {
            const char ch = lpIn[i++];
            lpOut[w++] = ch;
            if (ch == '>' && m_chLast == '?')
                m_state = Text; // the text around an instruction is still one text
            m_chLast = ch;
            if (!growToken(m_nTag, 1))
                return fail(BookTooLarge);
            break;
        }
        case Comment: {
            // Dropped whole; the text around it stays one text for the parser.
            const char ch = lpIn[i++];
            if (ch == '>' && m_nMarks >= 2)
                m_state = Text;
            m_nMarks = ch == '-' ? m_nMarks + 1 : 0;
            break;
        }
        case CData: {
            const char ch = lpIn[i++];
            lpOut[w++] = ch;
            if (ch == '>' && m_nMarks >= 2)
                m_state = Text;
            m_nMarks = ch == ']' ? m_nMarks + 1 : 0;
            // The "]]" of the closing is not blank either, so up to the next tag no text after a
            // section is dropped, only refused past the bound.
            m_blTextBlank = m_blTextBlank && isBlank(ch);
            if (!growToken(m_nText, 1))
                return fail(BookTooLarge);
            break;
        }
        }
    }
    return w;
}

CXmlBoundsDevice::CXmlBoundsDevice(QIODevice &stSource) : m_source(stSource)
{
    // Opens only this device; the source must be open already and must outlive it.
    QIODevice::open(QIODevice::ReadOnly);
}

qint64 CXmlBoundsDevice::readData(char *lpData, qint64 nMax)
{
    // A feed may first write out the few bytes of a "<![CDATA[" left pending by
    // the last one: the input goes that far behind the start, so the output
    // never overtakes it. A read whose bytes were all dropped reads on, since 0
    // would read as the end.
    constexpr qint64 kPending = 16;
    if (nMax <= 2 * kPending)
        return 0;
    while (true) {
        // At most 8 bytes can be pending ("<![CDATA"), so reading in 16 bytes further on leaves
        // room.
        const qint64 nRead = m_source.read(lpData + kPending, nMax - kPending);
        if (nRead <= 0)
            return nRead;
        const qint64 nOut = m_filter.feed(lpData + kPending, nRead, lpData);
        if (nOut != 0)
            return nOut;
    }
}
