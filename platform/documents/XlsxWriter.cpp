#include "XlsxWriter.h"

#include "BlocksAhead.h"
#include "CExcelSheet.h"
#include "XlsxParts.h"
#include "ZipWriter.h"

#include <QThread>

#include <climits>
#include <cstring>

namespace XlsxWriter {
namespace {

using ZipWriter::Entry;
using ZipWriter::Piece;
using ZipWriter::deflatePiece;
using ZipWriter::wholeEntry;
using ZipWriter::writeZip;

// Characters a cell text cannot carry as they are travel as "_xHHHH_" escapes:
// control characters other than tab and line feed (a carriage return would be
// read back as a line feed) and U+FFFE/U+FFFF, which XML cannot carry. A text
// that already reads as such an escape keeps its underscore escaped, so readers
// do not turn it into another character.
bool needsEscape(const QString &szText, int i)
{
    const ushort ch = szText.at(i).unicode();
    ushort nCode = 0;
    return (ch < 0x20 && ch != '\t' && ch != '\n') || ch >= 0xFFFE || XlsxParts::escapeAt(szText, i, nCode);
}

// Appends a literal, its length known when compiled.
template <int N>
void appendLiteral(QByteArray &szOut, const char (&szLiteral)[N])
{
    szOut.append(szLiteral, N - 1);
}

// The cell text as element content: format escapes, then XML's own.
void appendEscapedText(QByteArray &szOut, const QString &szText)
{
    QString szEscaped;
    const QString *lpText = &szText;
    for (int i = 0; i < szText.size(); ++i) {
        if (!needsEscape(szText, i))
            continue;
        szEscaped = szText.left(i);
        for (int j = i; j < szText.size(); ++j) {
            if (needsEscape(szText, j))
                szEscaped += QLatin1String("_x")
                             + QString::number(szText.at(j).unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))
                             + QLatin1Char('_');
            else
                szEscaped += szText.at(j);
        }
        lpText = &szEscaped;
        break;
    }
    // XML's own escapes, the runs between them appended whole.
    const QByteArray szUtf8 = lpText->toUtf8();
    const char *lpRun = szUtf8.constData();
    const char *lpEnd = lpRun + szUtf8.size();
    for (const char *p = lpRun; p != lpEnd; ++p) {
        const char *szEntity = *p == '&' ? "&amp;" : *p == '<' ? "&lt;" : *p == '>' ? "&gt;" : nullptr;
        if (!szEntity)
            continue;
        szOut.append(lpRun, int(p - lpRun));
        szOut += szEntity;
        lpRun = p + 1;
    }
    szOut.append(lpRun, int(lpEnd - lpRun));
}

// As appendEscapedText, written straight into szOut in one pass for the texts
// nearly every cell holds: none with a character the format escapes, nor an
// underscore that begins what reads as an escape, nor a surrogate, which the
// full way encodes. An underscore alone (a name such as "照片_1") stays here.
void appendText(QByteArray &szOut, const QString &szText)
{
    const int nFrom = szOut.size();
    // At most five bytes a character ("&amp;"); the size is set right after.
    szOut.resize(nFrom + 5 * szText.size());
    char *p = szOut.data() + nFrom;
    const QChar *lpText = szText.constData();
    for (int i = 0; i < szText.size(); ++i) {
        const ushort c = lpText[i].unicode();
        ushort nCode = 0;
        if ((c < 0x20 && c != '\t' && c != '\n') || (c == '_' && XlsxParts::escapeAt(szText, i, nCode))
            || (c >= 0xD800 && c < 0xE000) || c >= 0xFFFE) {
            szOut.truncate(nFrom);
            appendEscapedText(szOut, szText);
            return;
        }
        if (c < 0x80) {
            if (c == '&') {
                std::memcpy(p, "&amp;", 5);
                p += 5;
            } else if (c == '<' || c == '>') {
                std::memcpy(p, c == '<' ? "&lt;" : "&gt;", 4);
                p += 4;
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

void appendXmlAttribute(QByteArray &szOut, const QString &szText)
{
    for (const char ch : szText.toUtf8()) {
        switch (ch) {
        case '&':
            szOut += "&amp;";
            break;
        case '<':
            szOut += "&lt;";
            break;
        case '"':
            szOut += "&quot;";
            break;
        default:
            szOut += ch;
        }
    }
}

// Decimal digits of n >= 0, written backwards from lpEnd; returns where they begin.
char *putDigits(char *lpEnd, int n)
{
    do {
        *--lpEnd = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    return lpEnd;
}

// Decimal digits of n >= 0.
void appendNumber(QByteArray &szOut, int n)
{
    char szDigits[12];
    const char *lpFrom = putDigits(szDigits + sizeof szDigits, n);
    szOut.append(lpFrom, int(szDigits + sizeof szDigits - lpFrom));
}

// "A1" style reference of a 0-based cell.
void appendCellRef(QByteArray &szOut, int nRow, int nCol)
{
    char szRef[24];
    char *lpFrom = putDigits(szRef + sizeof szRef, nRow + 1);
    for (int c = nCol + 1; c > 0; c = (c - 1) / 26)
        *--lpFrom = char('A' + (c - 1) % 26);
    szOut.append(lpFrom, int(szRef + sizeof szRef - lpFrom));
}

const char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char kSheetHead[] =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData>";
const char kSheetTail[] = "</sheetData></worksheet>";

// The sheet XML of rows [nFrom, nTo): within a row read cells (of lpCells, when
// given) and written texts are merged by column, written texts winning. The
// written rows are nWritten lists from lpWritten on, the first of row nBase.
QByteArray sheetRows(const CSheetCells *lpCells, const QStringList *lpWritten, int nBase, int nWritten, int nFrom,
                     int nTo)
{
    QByteArray szOut;
    szOut.reserve((nTo - nFrom) * 256);
    static const QStringList kNone;
    for (int r = nFrom; r < nTo; ++r) {
        const QStringList &stRow = r >= nBase && r - nBase < nWritten ? lpWritten[r - nBase] : kNone;
        const CSheetCells::Cell *lpCell = nullptr;
        const CSheetCells::Cell *lpEnd = nullptr;
        if (lpCells)
            lpCells->rowCells(r, lpCell, lpEnd);
        bool blRowOpen = false;
        int w = 0;
        for (;;) {
            while (w < stRow.size() && stRow[w].isNull())
                ++w;
            const int nWrittenCol = w < stRow.size() ? w : INT_MAX;
            const int nReadCol = lpCell != lpEnd ? lpCell->col : INT_MAX;
            if (nWrittenCol == INT_MAX && nReadCol == INT_MAX)
                break;
            const bool blWritten = nWrittenCol <= nReadCol;
            const int nType = blWritten ? 2 : lpCell->type;
            if (nType == 1 || nType == 2) {
                if (!blRowOpen) {
                    appendLiteral(szOut, "<row r=\"");
                    appendNumber(szOut, r + 1);
                    appendLiteral(szOut, "\">");
                    blRowOpen = true;
                }
                appendLiteral(szOut, "<c r=\"");
                appendCellRef(szOut, r, blWritten ? nWrittenCol : nReadCol);
                if (nType == 1) {
                    szOut += "\"><v>" + QByteArray::number(lpCell->num, 'g', 16) + "</v></c>";
                } else {
                    appendLiteral(szOut, "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">");
                    appendText(szOut, blWritten ? stRow[w] : lpCells->text(*lpCell));
                    appendLiteral(szOut, "</t></is></c>");
                }
            }
            if (blWritten) {
                if (nReadCol == nWrittenCol)
                    ++lpCell;
                ++w;
            } else {
                ++lpCell;
            }
        }
        if (blRowOpen)
            appendLiteral(szOut, "</row>");
        // The rows of a block are mostly alike: room for all of them, as the first
        // took, so that the block is not copied into fresh memory as it grows.
        if (r == nFrom && szOut.size() > 0)
            szOut.reserve(int(qMin<qint64>(qint64(szOut.size()) * (nTo - nFrom) * 5 / 4, INT_MAX / 2)));
    }
    return szOut;
}

Entry sheetEntry(int nIndex, const CExcelSheet *lpSheet)
{
    Entry stEntry;
    stEntry.name = "xl/worksheets/sheet" + QByteArray::number(nIndex + 1) + ".xml";
    stEntry.add(deflatePiece(QByteArray(kXmlHead) + kSheetHead, false));
    // Rows are turned into XML and compressed in blocks on other threads while
    // the block in hand is added; they still go out in order. Adding a block is
    // little work beside making one: as many are made at once as there are cores.
    // Rows packed ahead as they were written take their piece as it was made.
    const auto fnPackRows = [lpSheet, &stEntry](int nFrom, int nTo) {
        const QVector<QStringList> &stWritten = lpSheet->written();
        forBlocksAhead(
            nTo - nFrom, 4096,
            [&](int nFirst, int nEnd) {
                return deflatePiece(sheetRows(lpSheet->cells(), stWritten.constData(), 0, stWritten.size(),
                                              nFrom + nFirst, nFrom + nEnd),
                                    false);
            },
            [&stEntry](const Piece &stPiece) {
                stEntry.add(stPiece);
                return stEntry.ok;
            },
            size_t(qBound(2, QThread::idealThreadCount(), 8)));
    };
    if (lpSheet) {
        int nRow = 0;
        for (const CExcelSheet::CPackedRows &stPacked : lpSheet->packedRows()) {
            fnPackRows(nRow, stPacked.from);
            stEntry.add(stPacked.piece.get());
            nRow = stPacked.to;
        }
        fnPackRows(nRow, lpSheet->lastRow());
    }
    stEntry.add(deflatePiece(kSheetTail, true));
    return stEntry;
}

QVector<Entry> packageEntries(const QVector<const CExcelSheet *> &stSheets)
{
    // A book without sheets still gets one, empty: a workbook needs a sheet.
    const int nSheets = qMax(1, stSheets.size());
    QByteArray szTypes = QByteArray(kXmlHead)
                         + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                           "<Default Extension=\"rels\" "
                           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                           "<Override PartName=\"/xl/workbook.xml\" "
                           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                           "<Override PartName=\"/xl/styles.xml\" "
                           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    QByteArray szBook = QByteArray(kXmlHead)
                        + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    QByteArray szBookRels = QByteArray(kXmlHead)
                            + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 0; i < nSheets; ++i) {
        const QByteArray szNumber = QByteArray::number(i + 1);
        szTypes += "<Override PartName=\"/xl/worksheets/sheet" + szNumber
                   + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        szBook += "<sheet name=\"";
        appendXmlAttribute(szBook, i < stSheets.size() ? stSheets[i]->name() : QStringLiteral("Sheet1"));
        szBook += "\" sheetId=\"" + szNumber + "\" r:id=\"rId" + szNumber + "\"/>";
        szBookRels += "<Relationship Id=\"rId" + szNumber
                      + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                        "Target=\"worksheets/sheet" + szNumber + ".xml\"/>";
    }
    szTypes += "</Types>";
    szBook += "</sheets></workbook>";
    szBookRels += "<Relationship Id=\"rId" + QByteArray::number(nSheets + 1)
                  + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                    "Target=\"styles.xml\"/></Relationships>";
    const QByteArray szRels =
        QByteArray(kXmlHead)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"xl/workbook.xml\"/></Relationships>";
    const QByteArray szStyles =
        QByteArray(kXmlHead)
        + "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
          "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
          "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
          "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
          "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
          "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
          "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
          "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
          "</styleSheet>";

    QVector<Entry> stEntries = {wholeEntry("[Content_Types].xml", szTypes), wholeEntry("_rels/.rels", szRels),
                                wholeEntry("xl/workbook.xml", szBook),
                                wholeEntry("xl/_rels/workbook.xml.rels", szBookRels),
                                wholeEntry("xl/styles.xml", szStyles)};
    for (int i = 0; i < nSheets; ++i)
        stEntries.append(sheetEntry(i, i < stSheets.size() ? stSheets[i] : nullptr));
    return stEntries;
}

} // namespace

Piece writtenRowsPiece(int nFirstRow, const QVector<QStringList> &stRows)
{
    return deflatePiece(sheetRows(nullptr, stRows.constData(), nFirstRow, stRows.size(), nFirstRow,
                                  nFirstRow + stRows.size()),
                        false);
}

bool packBook(QByteArray &szOut, const QVector<const CExcelSheet *> &stSheets)
{
    QVector<Entry> stEntries = packageEntries(stSheets);
    szOut.clear();
    return writeZip(szOut, stEntries);
}

} // namespace XlsxWriter
