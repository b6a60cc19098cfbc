/*
 * Reads an .xlsx package part by part into a sheet list, a string pool and cell stores.
 * readWorkbook comes first: it follows the relationships from the package root to the workbook and
 * yields the part of each sheet and of the shared strings. readSharedStrings and readSheet then
 * load those parts, in pieces on several threads when a part is large, otherwise in one pass.
 * Cells name shared texts by index, so the number of strings must be known before a sheet is read.
 * An error ends the reading, and what was stored by then stays in the output.
 */
#include "XlsxParts.h"

#include "CChunkedXmlReader.h"
#include "CSheetCells.h"
#include "CStringPool.h"
#include "CXmlBoundsFilter.h"
#include "CZipPackage.h"
#include "XlsxLimits.h"

#include <QDir>
#include <QXmlStreamReader>
#include <functional>

namespace XlsxParts {
namespace {

using PartHandler = std::function<EmBookError(QXmlStreamReader &)>;

// Opens a part, runs fnHandle on a parser over it and settles which of several errors to report. A
// handler's loop simply ends at a parse error and may return BookOk, which is why hasError is
// asked afterwards.
EmBookError streamPart(CZipPackage &stZip, const QString &szPart, const PartHandler &fnHandle)
{
    std::unique_ptr<QIODevice> lpEntry = stZip.openEntry(szPart);
    if (!lpEntry)
        return stZip.error();
    CXmlBoundsDevice stBounded(*lpEntry);
    QXmlStreamReader xml(&stBounded);
    EmBookError emError = fnHandle(xml);
    if (emError == BookOk && xml.hasError())
        emError = BookCorrupt;
    // The entry's own end decides between a bomb, a damaged zip and bad XML;
    // then the filter's bounds come before what the parser made of its stop.
    if (!stZip.finishEntry(std::move(lpEntry)))
        return stZip.error();
    return stBounded.error() != BookOk ? stBounded.error() : emError;
}

// Parts this large are read on several threads where their text allows it.
constexpr qint64 kChunkedFrom = 2 << 20;

// Reads a part piece by piece on several threads; falls back to the sequential
// handler when the part is small or its text cannot be cut.
EmBookError streamPartChunked(CZipPackage &stZip, const QString &szPart, CChunkedXmlReader &stReader,
                              const CChunkedXmlReader::PieceParser &fnParse,
                              const CChunkedXmlReader::PieceMerger &fnMerge, const std::function<void()> &fnReset,
                              const PartHandler &fnSequential)
{
    // An unknown size is -1 and so takes the sequential path. The declared size only picks the
    // path; openEntry sets the bound.
    if (stZip.entrySize(szPart) >= kChunkedFrom) {
        std::unique_ptr<QIODevice> lpEntry = stZip.openEntry(szPart);
        if (!lpEntry)
            return stZip.error();
        const CChunkedXmlReader::Outcome emOutcome = stReader.run(*lpEntry, fnParse, fnMerge);
        // Finished before the outcome is looked at, so that a damaged or oversized entry is
        // reported as such and not as whatever the pieces made of it.
        const bool blIntact = stZip.finishEntry(std::move(lpEntry));
        if (!blIntact)
            return stZip.error();
        if (emOutcome == CChunkedXmlReader::Done)
            return BookOk;
        if (emOutcome == CChunkedXmlReader::Failed)
            return stReader.error();
        // Some pieces may have been merged already. The output is emptied, or the second pass,
        // which starts at the top of the part, would add them twice.
        fnReset();
    }
    return streamPart(stZip, szPart, fnSequential);
}

bool isName(const QXmlStreamReader &xml, const char *szName)
{
    return xml.name() == QLatin1String(szName);
}

// Texts of the <t> elements under the current element, phonetic runs left out;
// false when together they pass what a cell can hold.
bool readRichText(QXmlStreamReader &xml, QString &szText)
{
    szText.clear();
    // Counts open elements, the caller's own being the first, so the loop ends exactly when that
    // element's end tag has been read.
    int nDepth = 1;
    int nPhoneticDepth = 0;
    while (nDepth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType tok = xml.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            if (isName(xml, "t") && nPhoneticDepth == 0) {
                // readElementText also consumes the end tag, so nDepth must not change for this
                // element.
                szText += xml.readElementText();
                // Measured before the escapes are undone, so an escape counts as seven characters
                // here.
                if (szText.size() > XlsxLimits::kMaxCellChars)
                    return false;
                continue;
            }
            // An rPh directly under the current element starts at nDepth 1: nPhoneticDepth becomes
            // 2 and nDepth rises to 2. At its end tag the two match and texts count again.
            if (isName(xml, "rPh"))
                nPhoneticDepth = nDepth + 1;
            ++nDepth;
        } else if (tok == QXmlStreamReader::EndElement) {
            if (nDepth == nPhoneticDepth)
                nPhoneticDepth = 0;
            --nDepth;
        }
    }
    szText = decodeEscapes(szText);
    return true;
}

// Relationship id → (type, resolved target) of a part's relationships.
struct Relation
{
    QString type;
    QString target;
};

// Turns a relationship target into a path from the package root, or an empty string when it climbs
// out of the package. With the base "xl/", "worksheets/sheet1.xml" becomes
// "xl/worksheets/sheet1.xml", "/xl/a.xml" becomes "xl/a.xml", and "../../a.xml" cleans to
// "../a.xml" and is refused.
QString resolveTarget(const QString &szBaseDir, const QString &szTarget)
{
    QString szPath = szTarget.startsWith(QLatin1Char('/')) ? szTarget.mid(1) : szBaseDir + szTarget;
    szPath = QDir::cleanPath(szPath);
    return szPath.startsWith(QLatin1String("../")) || szPath == QLatin1String("..") ? QString() : szPath;
}

EmBookError readRelations(CZipPackage &stZip, const QString &szRelsPart, const QString &szBaseDir,
                          QHash<QString, Relation> &stRelations)
{
    return streamPart(stZip, szRelsPart, [&](QXmlStreamReader &xml) {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || !isName(xml, "Relationship"))
                continue;
            const QXmlStreamAttributes attrs = xml.attributes();
            // An external target is no part of the package, so its id is left unknown.
            if (attrs.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            Relation stRel;
            stRel.type = attrs.value(QLatin1String("Type")).toString();
            stRel.target = resolveTarget(szBaseDir, attrs.value(QLatin1String("Target")).toString());
            stRelations.insert(attrs.value(QLatin1String("Id")).toString(), stRel);
        }
        return BookOk;
    });
}

// Compares only the last segment of the type, so the address before it may vary. The slash keeps a
// longer word that merely ends in szKind from matching.
bool typeIs(const QString &szType, const char *szKind)
{
    return szType.endsWith(QLatin1Char('/') + QLatin1String(szKind));
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". Without a slash nSlash is -1, and "a.xml"
// gives "_rels/a.xml.rels".
QString relsPartOf(const QString &szPart)
{
    const int nSlash = szPart.lastIndexOf(QLatin1Char('/'));
    return szPart.left(nSlash + 1) + QLatin1String("_rels/") + szPart.mid(nSlash + 1) + QLatin1String(".rels");
}

int sheetTypeOf(const QString &szRelType)
{
    if (typeIs(szRelType, "worksheet"))
        return SheetWorksheet;
    if (typeIs(szRelType, "chartsheet"))
        return SheetChart;
    return SheetOther;
}

// Position of the last cell read, from which a row or cell without a reference is counted on; -1
// means none yet.
struct CellState
{
    int row = -1;
    int col = -1;
};

// The t attribute of a cell.
enum CellKind { KindNumber, KindShared, KindInline, KindText, KindBoolean, KindError };

CellKind cellKind(const QStringRef &szType)
{
    if (szType.isEmpty() || szType == QLatin1String("n"))
        return KindNumber;
    if (szType == QLatin1String("s"))
        return KindShared;
    if (szType == QLatin1String("inlineStr"))
        return KindInline;
    if (szType == QLatin1String("b"))
        return KindBoolean;
    if (szType == QLatin1String("e"))
        return KindError;
    return KindText; // "str" (a formula's text) and "d" (a date as text)
}

// Reads the cell whose start tag xml stands on, up to its end tag. A shared index is stored at
// once; other values are gathered and stored after the loop by kind. stPos moves to the cell even
// when it proves empty, so that the next one is placed correctly.
EmBookError readCell(QXmlStreamReader &xml, CellState &stPos, int nSharedCount, CSheetCells &stCells)
{
    const QXmlStreamAttributes attrs = xml.attributes();
    const QStringRef szRef = attrs.value(QLatin1String("r"));
    const CellKind emKind = cellKind(attrs.value(QLatin1String("t")));
    // Defaults for a cell without a reference: right of the previous one, or column 0 at the start
    // of a row. parseCellRef replaces both.
    int nRow = stPos.row < 0 ? 0 : stPos.row;
    int nCol = stPos.col + 1;
    if (!szRef.isEmpty() && !parseCellRef(szRef, nRow, nCol))
        return BookCorrupt;
    // parseCellRef lets through up to twice the limits, so row 1048577 is reported as too large
    // here, and only a reference far beyond that as corrupt.
    if (nRow >= XlsxLimits::kMaxRows || nCol >= XlsxLimits::kMaxCols)
        return BookTooLarge;
    stPos.row = nRow;
    stPos.col = nCol;

    QString szValue;
    bool blHasValue = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType tok = xml.readNext();
        if (tok == QXmlStreamReader::EndElement && isName(xml, "c"))
            break;
        if (tok != QXmlStreamReader::StartElement)
            continue;
        if (isName(xml, "v") && emKind == KindShared) {
            // The common case, read without copying the text.
            if (xml.readNext() != QXmlStreamReader::Characters)
                return BookCorrupt;
            bool blOk = false;
            // text() is a view into the parser's data, so it is used up before the next readNext.
            const uint nIndex = xml.text().trimmed().toUInt(&blOk);
            // With 10 shared strings, 9 is the last index accepted.
            if (!blOk || nIndex >= uint(nSharedCount))
                return BookCorrupt;
            stCells.addShared(nRow, nCol, nIndex);
            if (xml.readNext() != QXmlStreamReader::EndElement)
                return BookCorrupt;
        } else if (isName(xml, "v")) {
            szValue = xml.readElementText();
            blHasValue = true;
        } else if (isName(xml, "is")) {
            if (!readRichText(xml, szValue))
                return BookTooLarge;
            blHasValue = true;
        } else {
            // Formulas and other children are skipped whole, so that nothing nested in them is
            // taken for a value.
            xml.skipCurrentElement();
        }
    }
    // A shared cell whose index was stored in the loop leaves here too, as that branch does not
    // set blHasValue.
    if (!blHasValue)
        return BookOk; // a formatted but empty cell holds nothing
    if (emKind == KindShared) {
        return BookCorrupt; // a shared string without its index
    } else if (emKind == KindInline) {
        // Text from an is element had its escapes undone in readRichText. A second pass would
        // spoil it: "_x005F_x000D_" stands for the literal "_x000D_", which would then turn into a
        // carriage return.
        stCells.addText(nRow, nCol, szValue);
    } else if (emKind == KindText) {
        stCells.addText(nRow, nCol, decodeEscapes(szValue));
    } else if (emKind == KindBoolean) {
        stCells.addOther(nRow, nCol, CellBoolean);
    } else if (emKind == KindError) {
        stCells.addOther(nRow, nCol, CellError);
    } else {
        // A value that does not parse as a number is kept as text and does not fail the sheet.
        bool blOk = false;
        const double dValue = szValue.trimmed().toDouble(&blOk);
        if (blOk)
            stCells.addNumber(nRow, nCol, dValue);
        else
            stCells.addText(nRow, nCol, szValue);
    }
    return BookOk;
}

// Rows and cells of sheet XML, while the cells take at most nBudget bytes. In
// a piece (blInData) the reader starts inside the sheet data, and a row
// without its number marks the piece unsplittable.
EmBookError readRows(QXmlStreamReader &xml, int nSharedCount, qint64 nBudget, CSheetCells &stCells, bool blInData,
                     bool *lpUnsplittable)
{
    CellState stPos;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType tok = xml.readNext();
        // Rows and cells after the sheet data are ignored.
        if (tok == QXmlStreamReader::EndElement && isName(xml, "sheetData"))
            blInData = false;
        if (tok != QXmlStreamReader::StartElement)
            continue;
        if (isName(xml, "sheetData")) {
            blInData = true;
        } else if (blInData && isName(xml, "row")) {
            const QStringRef szRow = xml.attributes().value(QLatin1String("r"));
            // A row without a number follows the last one; the first is row 0.
            int nRow = stPos.row + 1;
            if (!szRow.isEmpty()) {
                // Read wide and checked before any arithmetic: a crafted number
                // must not overflow on its way to the range check.
                bool blOk = false;
                const qint64 nNumber = szRow.toLongLong(&blOk);
                if (!blOk || nNumber < 1)
                    return BookCorrupt;
                if (nNumber > XlsxLimits::kMaxRows)
                    return BookTooLarge;
                // Row numbers in the file count from 1, so 1048576 becomes 1048575, the last row
                // allowed.
                nRow = int(nNumber - 1);
            } else if (lpUnsplittable) {
                *lpUnsplittable = true;
                // Not an error of the file: the flag asks for the sequential pass, which can
                // number such rows by counting.
                return BookOk;
            }
            // Only a row numbered by counting can fail here; a written number was checked above.
            if (nRow >= XlsxLimits::kMaxRows)
                return BookTooLarge;
            stPos.row = nRow;
            stPos.col = -1;
        } else if (blInData && isName(xml, "c")) {
            const EmBookError emError = readCell(xml, stPos, nSharedCount, stCells);
            if (emError != BookOk)
                return emError;
            // Checked after each cell, so the store passes the budget by no more than one cell
            // adds.
            if (stCells.storedBytes() > nBudget)
                return BookTooLarge;
        }
    }
    return BookOk;
}

// The <si> texts from the reader's position on, while they take at most nBudget bytes.
EmBookError readStringItems(QXmlStreamReader &xml, CStringPool &stPool, qint64 nBudget)
{
    QString szText;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (isName(xml, "sst")) {
            // uniqueCount is only a claim of the file. A missing or unreadable one gives 0, and
            // the clamp to 2^24 keeps a huge one from reserving memory for strings that never
            // come.
            const int nCount = xml.attributes().value(QLatin1String("uniqueCount")).toInt();
            stPool.reserve(qBound(0, nCount, 1 << 24));
        } else if (isName(xml, "si")) {
            if (!readRichText(xml, szText))
                return BookTooLarge;
            // Empty texts are appended too: cells name strings by position, so leaving one out
            // would shift those after it.
            stPool.append(szText);
            if (stPool.bytes() > nBudget)
                return BookTooLarge;
        }
    }
    return BookOk;
}

} // namespace

// Reads ASCII letters as a base-26 number whose digits run from 1 to 26, then decimal digits. For
// "AB12" the letters give 1 × 26 + 2 = 28, hence column 27, and the digits give row 11. nRow and
// nCol are set only on success, so a caller's defaults survive a failure.
bool parseCellRef(const QStringRef &szRef, int &nRow, int &nCol)
{
    int i = 0;
    const int n = szRef.size();
    qint64 nColumn = 0;
    while (i < n && szRef.at(i).isLetter() && szRef.at(i).unicode() < 128) {
        nColumn = nColumn * 26 + (szRef.at(i).toUpper().unicode() - 'A' + 1);
        // Tested at each letter, so a long run of them stops before nColumn can overflow; the row
        // number below is guarded the same way.
        if (nColumn > XlsxLimits::kMaxCols * 2)
            return false;
        ++i;
    }
    qint64 nRowNumber = 0;
    const int nDigitsAt = i;
    while (i < n && szRef.at(i).unicode() >= '0' && szRef.at(i).unicode() <= '9') {
        nRowNumber = nRowNumber * 10 + (szRef.at(i).unicode() - '0');
        if (nRowNumber > qint64(XlsxLimits::kMaxRows) * 2)
            return false;
        ++i;
    }
    // Refuses trailing characters ("B1x"), a missing column ("12"), a missing row ("B") and row 0
    // ("B0").
    if (i != n || nColumn == 0 || i == nDigitsAt || nRowNumber == 0)
        return false;
    nRow = int(nRowNumber - 1);
    nCol = int(nColumn - 1);
    return true;
}

bool escapeAt(const QString &szText, int i, ushort &nCode)
{
    // An escape takes seven characters, the last at i + 6, so in a text of 7 only index 0 can
    // start one.
    if (i < 0 || i + 6 >= szText.size() || szText.at(i) != QLatin1Char('_') || szText.at(i + 1) != QLatin1Char('x')
        || szText.at(i + 6) != QLatin1Char('_'))
        return false;
    bool blOk = false;
    nCode = szText.midRef(i + 2, 4).toUShort(&blOk, 16);
    return blOk;
}

QString decodeEscapes(const QString &szText)
{
    if (!szText.contains(QLatin1String("_x")))
        return szText;
    QString szOut;
    szOut.reserve(szText.size());
    for (int i = 0; i < szText.size(); ++i) {
        ushort nCode = 0;
        if (escapeAt(szText, i, nCode)) {
            szOut += QChar(nCode);
            // Six here and one from the loop pass the whole escape. The decoded character is not
            // examined again, so it cannot become part of another escape.
            i += 6;
            continue;
        }
        szOut += szText.at(i);
    }
    return szOut;
}

EmBookError readWorkbook(CZipPackage &stZip, QVector<SheetEntry> &stSheets, QString &szSharedStrings)
{
    QHash<QString, Relation> stRoot;
    // openEntry would call a missing part corrupt; asking first lets a zip of some other kind be
    // reported as not a spreadsheet.
    if (!stZip.hasEntry(QStringLiteral("_rels/.rels")))
        return BookNotSpreadsheet;
    EmBookError emError = readRelations(stZip, QStringLiteral("_rels/.rels"), QString(), stRoot);
    if (emError != BookOk)
        return emError;
    QString szWorkbook;
    for (const Relation &stRel : qAsConst(stRoot))
        if (typeIs(stRel.type, "officeDocument"))
            szWorkbook = stRel.target;
    if (szWorkbook.isEmpty() || !stZip.hasEntry(szWorkbook))
        return BookNotSpreadsheet;

    // The workbook's relationship targets are relative to its own folder: "xl/workbook.xml" gives
    // "xl/", and a workbook at the root gives an empty base.
    const QString szBaseDir = szWorkbook.left(szWorkbook.lastIndexOf(QLatin1Char('/')) + 1);
    QHash<QString, Relation> stRelations;
    const QString szRels = relsPartOf(szWorkbook);
    if (stZip.hasEntry(szRels)) {
        emError = readRelations(stZip, szRels, szBaseDir, stRelations);
        if (emError != BookOk)
            return emError;
    }
    for (const Relation &stRel : qAsConst(stRelations))
        if (typeIs(stRel.type, "sharedStrings"))
            szSharedStrings = stRel.target;

    // Other XML parses without error too, so a workbook element must have been seen before the
    // part is accepted.
    bool blIsWorkbook = false;
    emError = streamPart(stZip, szWorkbook, [&](QXmlStreamReader &xml) {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (isName(xml, "workbook"))
                blIsWorkbook = true;
            if (!isName(xml, "sheet"))
                continue;
            SheetEntry stSheet;
            // The relationship id is recognised by its local name and by having a namespace, so
            // its prefix does not matter and a plain id attribute is passed over.
            for (const QXmlStreamAttribute &attr : xml.attributes()) {
                if (attr.name() == QLatin1String("name") && attr.namespaceUri().isEmpty())
                    stSheet.name = decodeEscapes(attr.value().toString());
                else if (attr.name() == QLatin1String("id") && !attr.namespaceUri().isEmpty()) {
                    const Relation stRel = stRelations.value(attr.value().toString());
                    stSheet.part = stRel.target;
                    stSheet.type = sheetTypeOf(stRel.type);
                }
            }
            // Catches a sheet without an id, with an unknown or external one, or with a target
            // outside the package, since each of these leaves the part empty.
            if (stSheet.part.isEmpty())
                return BookCorrupt;
            stSheets.append(stSheet);
        }
        return BookOk;
    });
    if (emError == BookOk && !blIsWorkbook)
        emError = BookNotSpreadsheet;
    return emError;
}

// Each piece fills a pool of its own, and fnMerge joins them into stPool. The pieces have to be
// merged in the order of the part, because a string's position is the index cells use.
EmBookError readSharedStrings(CZipPackage &stZip, const QString &szPart, CStringPool &stPool, qint64 nBudget)
{
    struct StringPiece : CChunkedXmlReader::Piece
    {
        CStringPool pool;
    };
    CChunkedXmlReader stReader("sst", "si");
    auto fnParse = [nBudget](QXmlStreamReader &xml) {
        auto lpPiece = std::make_unique<StringPiece>();
        // The budget bounds each piece alone here; fnMerge checks the sum, as two pieces may each
        // fit and still pass it together.
        lpPiece->error = readStringItems(xml, lpPiece->pool, nBudget);
        return lpPiece;
    };
    auto fnMerge = [&stPool, nBudget](CChunkedXmlReader::Piece &stPiece) {
        stPool.append(static_cast<StringPiece &>(stPiece).pool);
        return stPool.bytes() > nBudget ? BookTooLarge : BookOk;
    };
    auto fnSequential = [&stPool, nBudget](QXmlStreamReader &xml) { return readStringItems(xml, stPool, nBudget); };
    return streamPartChunked(stZip, szPart, stReader, fnParse, fnMerge, [&stPool] { stPool = CStringPool(); },
                             fnSequential);
}

// Works as readSharedStrings does, with a cell store for each piece. Shared indexes are checked
// against nSharedCount during parsing, so the shared strings have to be read first.
EmBookError readSheet(CZipPackage &stZip, const QString &szPart, int nSharedCount, qint64 nBudget,
                      CSheetCells &stCells)
{
    struct CellPiece : CChunkedXmlReader::Piece
    {
        CSheetCells cells;
    };
    CChunkedXmlReader stReader("sheetData", "row");
    auto fnParse = [nSharedCount, nBudget](QXmlStreamReader &xml) {
        auto lpPiece = std::make_unique<CellPiece>();
        // A piece cannot know where an unnumbered row lies.
        lpPiece->error = readRows(xml, nSharedCount, nBudget, lpPiece->cells, true, &lpPiece->unsplittable);
        return lpPiece;
    };
    auto fnMerge = [&stCells, nBudget](CChunkedXmlReader::Piece &stPiece) {
        // Needs no shift of rows: every row in a piece carries its own number, or the piece was
        // marked unsplittable.
        stCells.appendPart(static_cast<CellPiece &>(stPiece).cells);
        return stCells.storedBytes() > nBudget ? BookTooLarge : BookOk;
    };
    auto fnSequential = [&](QXmlStreamReader &xml) {
        // This reader starts at the top of the document, so it waits for sheetData, and with no
        // flag to set it counts unnumbered rows on.
        return readRows(xml, nSharedCount, nBudget, stCells, false, nullptr);
    };
    // The fresh store is given the shared strings of the old one, so that its indexes still refer
    // to the same texts after a reset.
    return streamPartChunked(stZip, szPart, stReader, fnParse, fnMerge,
                             [&stCells] { stCells = CSheetCells(stCells.sharedStrings()); }, fnSequential);
}

} // namespace XlsxParts
