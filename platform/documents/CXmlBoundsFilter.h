#pragma once

#include "IExcelBook.h"

#include <QByteArray>
#include <QIODevice>
#include <memory>

// Passes the text of an XML part through so that no token the parser has to
// hold in one piece can grow with the part: inflated parts may be hundreds of
// megabytes of whatever a crafted file puts there. Comments are dropped,
// blanks inside tags shrink to one, the blanks of an overlong blank run
// between tags are dropped. A tag, a text, a processing instruction or an
// element depth past the bounds below ends the filtering with BookTooLarge;
// a document type ends it with BookCorrupt (spreadsheet parts carry none).
// Fed in any slices; the output is never longer than the input, so it may be
// written over the input.
class CXmlBoundsFilter
{
public:
    // A cell holds at most 32767 characters; as XML text (entities, escapes)
    // that stays below this many bytes.
    static constexpr qint64 kMaxTokenBytes = 256 << 10;
    static constexpr int kMaxDepth = 256;

    // Filters n bytes from lpIn into lpOut (which may be lpIn); the number of
    // bytes written, or -1 once a bound is broken (see error()).
    qint64 feed(const char *lpIn, qint64 n, char *lpOut);
    EmBookError error() const { return m_emError; }

private:
    enum State { Text, Open, Bang, Tag, Quoted, Instruction, Comment, CData };

    qint64 fail(EmBookError emError);
    bool growToken(qint64 &nLength, qint64 nBy);

    State m_state = Text;
    EmBookError m_emError = BookOk;
    qint64 m_nText = 0;      // bytes of character data since the last tag
    bool m_blTextBlank = true;
    qint64 m_nTag = 0;       // bytes of the tag or instruction in hand
    bool m_blEndTag = false;
    char m_chLast = 0;       // last byte written inside the tag
    char m_chQuote = 0;
    QByteArray m_bang;       // what follows "<!" until it is known
    int m_nMarks = 0;        // closing "-" or "]" seen in a row
    int m_nDepth = 0;
};

// A device reading another one through a CXmlBoundsFilter.
class CXmlBoundsDevice : public QIODevice
{
public:
    explicit CXmlBoundsDevice(QIODevice &stSource);

    bool isSequential() const override { return true; }
    EmBookError error() const { return m_filter.error(); }

protected:
    qint64 readData(char *lpData, qint64 nMax) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &m_source;
    CXmlBoundsFilter m_filter;
};
