#include "XlsxWriter.h"

#include "BlocksAhead.h"
#include "CExcelSheet.h"
#include "WholeFile.h"
#include "XlsxParts.h"

#include <QDateTime>
#include <climits>
#include <zlib.h>

namespace XlsxWriter {
namespace {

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

// The cell text as element content: format escapes, then XML's own.
void appendText(QByteArray &szOut, const QString &szText)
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

// Decimal digits of n >= 0.
void appendNumber(QByteArray &szOut, int n)
{
    char szDigits[12];
    int k = 0;
    do {
        szDigits[k++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (k > 0)
        szOut += szDigits[--k];
}

// "A1" style reference of a 0-based cell.
void appendCellRef(QByteArray &szOut, int nRow, int nCol)
{
    char szLetters[4];
    int n = 0;
    for (int c = nCol + 1; c > 0; c = (c - 1) / 26)
        szLetters[n++] = char('A' + (c - 1) % 26);
    while (n > 0)
        szOut += szLetters[--n];
    appendNumber(szOut, nRow + 1);
}

const char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char kSheetHead[] =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData>";
const char kSheetTail[] = "</sheetData></worksheet>";

// The sheet XML of rows [nFrom, nTo): within a row read cells and written texts are
// merged by column, written texts winning.
QByteArray sheetRows(const CExcelSheet &stSheet, int nFrom, int nTo)
{
    QByteArray szOut;
    szOut.reserve((nTo - nFrom) * 256);
    const CSheetCells *lpCells = stSheet.cells();
    const auto &stWritten = stSheet.written();
    static const QVector<QString> kNone;
    for (int r = nFrom; r < nTo; ++r) {
        const QVector<QString> &stRow = r < stWritten.size() ? stWritten[r] : kNone;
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
                    szOut += "<row r=\"";
                    appendNumber(szOut, r + 1);
                    szOut += "\">";
                    blRowOpen = true;
                }
                szOut += "<c r=\"";
                appendCellRef(szOut, r, blWritten ? nWrittenCol : nReadCol);
                if (nType == 1) {
                    szOut += "\"><v>" + QByteArray::number(lpCell->num, 'g', 16) + "</v></c>";
                } else {
                    szOut += "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
                    appendText(szOut, blWritten ? stRow[w] : lpCells->text(*lpCell));
                    szOut += "</t></is></c>";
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
            szOut += "</row>";
    }
    return szOut;
}

// One piece of a part compressed on its own: raw deflate, ended on a byte
// boundary so that pieces made apart can follow each other; the last piece
// closes the stream.
struct Piece
{
    QByteArray data;
    uLong crc = 0;
    qint64 size = 0;
    bool ok = false;
};

Piece deflatePiece(const QByteArray &szData, bool blLast)
{
    Piece stPiece;
    stPiece.size = szData.size();
    stPiece.crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(szData.constData()), uInt(szData.size()));
    z_stream stream = {};
    // The fastest level: a sheet of names shrinks nearly as well, at a third of the time.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return stPiece;
    stPiece.data.resize(int(deflateBound(&stream, uLong(szData.size()))) + 16);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(szData.constData()));
    stream.avail_in = uInt(szData.size());
    stream.next_out = reinterpret_cast<Bytef *>(stPiece.data.data());
    stream.avail_out = uInt(stPiece.data.size());
    const int nResult = deflate(&stream, blLast ? Z_FINISH : Z_SYNC_FLUSH);
    stPiece.ok = (blLast ? nResult == Z_STREAM_END : nResult == Z_OK) && stream.avail_in == 0;
    stPiece.data.truncate(int(stream.total_out));
    deflateEnd(&stream);
    return stPiece;
}

// One compressed entry of the package.
struct Entry
{
    QByteArray name;
    QByteArray data;
    uLong crc = 0;
    qint64 size = 0;
    bool ok = true;

    void add(const Piece &stPiece)
    {
        ok = ok && stPiece.ok;
        data += stPiece.data;
        crc = crc32_combine(crc, stPiece.crc, z_off_t(stPiece.size));
        size += stPiece.size;
    }
};

Entry wholeEntry(const char *szName, const QByteArray &szData)
{
    Entry stEntry;
    stEntry.name = szName;
    stEntry.add(deflatePiece(szData, true));
    return stEntry;
}

Entry sheetEntry(int nIndex, const CExcelSheet *lpSheet)
{
    Entry stEntry;
    stEntry.name = "xl/worksheets/sheet" + QByteArray::number(nIndex + 1) + ".xml";
    stEntry.add(deflatePiece(QByteArray(kXmlHead) + kSheetHead, false));
    // Rows are turned into XML and compressed in blocks on other threads while
    // the block in hand is added; they still go out in order.
    if (lpSheet)
        forBlocksAhead(
            lpSheet->lastRow(), 4096,
            [lpSheet](int nFrom, int nTo) { return deflatePiece(sheetRows(*lpSheet, nFrom, nTo), false); },
            [&stEntry](const Piece &stPiece) {
                stEntry.add(stPiece);
                return stEntry.ok;
            });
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

void put16(QByteArray &szOut, quint32 n)
{
    szOut += char(n & 0xFF);
    szOut += char((n >> 8) & 0xFF);
}

void put32(QByteArray &szOut, quint32 n)
{
    put16(szOut, n & 0xFFFF);
    put16(szOut, n >> 16);
}

// The fields local and central headers share, from "version needed" to the name's length.
QByteArray commonHeader(const Entry &stEntry, quint32 nDosTime)
{
    QByteArray szOut;
    put16(szOut, 20);     // version needed: deflate
    put16(szOut, 0x0800); // names in UTF-8
    put16(szOut, 8);      // deflated
    put32(szOut, nDosTime);
    put32(szOut, quint32(stEntry.crc));
    put32(szOut, quint32(stEntry.data.size()));
    put32(szOut, quint32(stEntry.size));
    put16(szOut, quint32(stEntry.name.size()));
    put16(szOut, 0); // no extra field
    return szOut;
}

quint32 dosTime(const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    const quint32 nDate = quint32(qMax(0, d.year() - 1980) << 9 | d.month() << 5 | d.day());
    const quint32 nTime = quint32(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
    return nDate << 16 | nTime;
}

// Appends the entries to szOut as a zip archive, each entry's data freed once
// it is in; false when any part is too large for one without its 64-bit extensions.
bool writeZip(QByteArray &szOut, QVector<Entry> &stEntries)
{
    const quint32 nTime = dosTime(QDateTime::currentDateTime());
    QByteArray szCentral;
    qint64 nOffset = 0;
    for (Entry &stEntry : stEntries) {
        if (!stEntry.ok || stEntry.size >= 0xFFFFFFFFLL || stEntry.data.size() >= 0x7FFFFFFF
            || nOffset >= 0xFFFFFFFFLL || szOut.size() + qint64(stEntry.data.size()) >= 0x7FFFFFFF)
            return false;
        QByteArray szLocal;
        put32(szLocal, 0x04034b50);
        szLocal += commonHeader(stEntry, nTime);
        szLocal += stEntry.name;
        szOut += szLocal;
        szOut += stEntry.data;
        put32(szCentral, 0x02014b50);
        put16(szCentral, 20); // made by: MS-DOS conventions
        szCentral += commonHeader(stEntry, nTime);
        put16(szCentral, 0); // no comment
        put16(szCentral, 0); // disk 0
        put16(szCentral, 0); // internal attributes
        put32(szCentral, 0); // external attributes
        put32(szCentral, quint32(nOffset));
        szCentral += stEntry.name;
        nOffset = szOut.size();
        stEntry.data = QByteArray(); // the central header above still needed its size
    }
    if (nOffset >= 0xFFFFFFFFLL)
        return false;
    QByteArray szEnd;
    put32(szEnd, 0x06054b50);
    put16(szEnd, 0);
    put16(szEnd, 0);
    put16(szEnd, quint32(stEntries.size()));
    put16(szEnd, quint32(stEntries.size()));
    put32(szEnd, quint32(szCentral.size()));
    put32(szEnd, quint32(nOffset));
    put16(szEnd, 0);
    szOut += szCentral;
    szOut += szEnd;
    return true;
}

} // namespace

bool writeBook(const QString &szPath, const QVector<const CExcelSheet *> &stSheets, const CEntryId &stReserved)
{
    // Made whole in memory (the parts are, compressed, anyway), then written in
    // one go through the file system, which never follows a link at the path.
    QVector<Entry> stEntries = packageEntries(stSheets);
    QByteArray szZip;
    return writeZip(szZip, stEntries) && saveWholeFile(szPath, szZip, stReserved) == 0;
}

} // namespace XlsxWriter
