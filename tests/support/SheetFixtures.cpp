/*
 * Builds spreadsheet and zip fixtures on disk and reads zip entries back. The xlsx writers hand
 * their cells to libxlsxwriter, while the xls writer assembles its bytes by hand: a globals stream
 * of records comes first, a stream for each sheet follows, and the whole is wrapped in a compound
 * file before it is written. package() touches no file; it returns a map of parts that writeZip()
 * can store through libzip. No state is kept between calls.
 */
#include "SheetFixtures.h"

#include <QFile>
#include <zip.h>
#include <xlsxwriter.h>

namespace SheetFixtures {

bool writeXlsx(const QString &szPath, const QVector<Sheet> &stSheets)
{
    lxw_workbook *lpBook = workbook_new(QFile::encodeName(szPath).constData());
    if (!lpBook)
        return false;
    // Chart sheets are added inside the loop to keep the sheet order, but get their charts after
    // it. stChartAt runs parallel to stCharts and holds each one's index in stSheets.
    QVector<lxw_chartsheet *> stCharts;
    QVector<int> stChartAt;
    for (int i = 0; i < stSheets.size(); ++i) {
        const Sheet &stSheet = stSheets[i];
        const QByteArray name = stSheet.name.toUtf8();
        if (stSheet.chart) {
            stCharts.append(workbook_add_chartsheet(lpBook, name.constData()));
            stChartAt.append(i);
            continue;
        }
        lxw_worksheet *lpOut = workbook_add_worksheet(lpBook, name.constData());
        for (const Cell &stCell : stSheet.cells) {
            const lxw_row_t r = lxw_row_t(stCell.row);
            const lxw_col_t c = lxw_col_t(stCell.col);
            // Whatever is not a boolean, double, int or long long is written as its string form,
            // an invalid value included.
            switch (stCell.value.type()) {
            case QVariant::Bool:
                worksheet_write_boolean(lpOut, r, c, stCell.value.toBool(), nullptr);
                break;
            case QVariant::Double:
            case QVariant::Int:
            case QVariant::LongLong:
                worksheet_write_number(lpOut, r, c, stCell.value.toDouble(), nullptr);
                break;
            default:
                worksheet_write_string(lpOut, r, c, stCell.value.toString().toUtf8().constData(), nullptr);
            }
        }
    }
    for (int i = 0; i < stCharts.size(); ++i) {
        // The chart plots the first cells of the next worksheet.
        QString szData;
        // With a chart sheet at 0 and worksheets at 1 and 2, the search starts at 1 and ends
        // there, as szData is then filled.
        for (int j = stChartAt[i] + 1; j < stSheets.size() && szData.isEmpty(); ++j)
            if (!stSheets[j].chart)
                szData = QStringLiteral("='%1'!$A$1:$A$2").arg(stSheets[j].name);
        lxw_chart *lpChart = workbook_add_chart(lpBook, LXW_CHART_COLUMN);
        chart_add_series(lpChart, nullptr, szData.toUtf8().constData());
        chartsheet_set_chart(stCharts[i], lpChart);
    }
    // Closing is what writes the file, and it frees the workbook with its sheets and charts, so
    // none of those pointers may be used afterwards.
    return workbook_close(lpBook) == LXW_NO_ERROR;
}

namespace {

void putU16(QByteArray &out, int nValue)
{
    out.append(char(nValue & 0xFF));
    out.append(char((nValue >> 8) & 0xFF));
}

// Low half first, each half low byte first: 0x12345678 becomes the bytes 78 56 34 12.
void putU32(QByteArray &out, quint32 nValue)
{
    putU16(out, int(nValue & 0xFFFF));
    putU16(out, int(nValue >> 16));
}

// A record is its type, the length of its data and the data. The length has 16 bits and counts the
// data alone, without these 4 leading bytes.
void putRecord(QByteArray &out, int nType, const QByteArray &data)
{
    putU16(out, nType);
    putU16(out, data.size());
    out.append(data);
}

// nKind tells what the substream opened by this record holds: 0x0005 the workbook globals, 0x0010
// a worksheet.
QByteArray bof(int nKind)
{
    QByteArray data;
    putU16(data, 0x0600); // BIFF8
    putU16(data, nKind);
    putU16(data, 0x0DBB);
    putU16(data, 0x07CC);
    putU32(data, 0);
    putU32(data, 6);
    return data;
}

// Writes code units without length or terminator. A character beyond 0xFFFF takes two units, which
// matches the QString::size() callers store as the length.
QByteArray utf16(const QString &szText)
{
    QByteArray data;
    for (const QChar ch : szText)
        putU16(data, ch.unicode());
    return data;
}

// BIFF8 records carry at most this many bytes; longer data goes on in CONTINUE records.
constexpr int kMaxRecordData = 8224;

// The string table: every text once, 8-bit where it fits, long texts continued.
QByteArray sstRecords(const QStringList &stTexts, int nTotal)
{
    QByteArray out;
    QByteArray record;
    // Uses first, then distinct texts: cells a, b, a give 3 and 2.
    putU32(record, quint32(nTotal));
    putU32(record, quint32(stTexts.size()));
    int nType = 0x00FC;
    // Closes the current record and starts an empty one. The first flush writes the string table's
    // own type; nType then changes, so later ones write CONTINUE.
    auto fnFlush = [&]() {
        putRecord(out, nType, record);
        record.clear();
        nType = 0x003C;
    };
    for (const QString &szText : stTexts) {
        bool blWide = false;
        for (const QChar ch : szText)
            blWide = blWide || ch.unicode() > 0xFF;
        const int nCharBytes = blWide ? 2 : 1;
        // A text's 3-byte header must not be split, and one character has to fit behind it: an
        // 8-bit text needs 4 free bytes, a wide one 5.
        if (kMaxRecordData - record.size() < 3 + nCharBytes)
            fnFlush();
        putU16(record, szText.size());
        record.append(char(blWide ? 1 : 0));
        int nDone = 0;
        for (;;) {
            // Only whole characters go in. A wide text that comes first finds 8 + 3 bytes used and
            // gets (8224 - 11) / 2 = 4106 characters; the odd byte stays unused.
            const int nChars = qMin(szText.size() - nDone, (kMaxRecordData - record.size()) / nCharBytes);
            for (int i = nDone; i < nDone + nChars; ++i) {
                if (blWide)
                    putU16(record, szText.at(i).unicode());
                else
                    record.append(char(szText.at(i).unicode()));
            }
            nDone += nChars;
            // Tested before the flush, so a text that ends exactly at the limit starts no
            // continuation, and an empty text leaves on its first pass.
            if (nDone == szText.size())
                break;
            fnFlush();
            record.append(char(blWide ? 1 : 0)); // a continued text restates its width
        }
    }
    // The last record is still pending here; even without texts it holds the two counts.
    fnFlush();
    return out;
}

// One worksheet substream. An empty stShared selects inline LABEL records; otherwise it must
// contain every text of the sheet, since a LABELSST record stores only the index into it.
QByteArray sheetStream(const Sheet &stSheet, const QStringList &stShared)
{
    QByteArray out;
    putRecord(out, 0x0809, bof(0x0010));
    // The bounds lie one past the last used row and column: cells at (0, 0) and (4, 2) give 5 and
    // 3, a sheet without cells 0 and 0.
    int nRows = 0, nCols = 0;
    for (const Cell &stCell : stSheet.cells) {
        nRows = qMax(nRows, stCell.row + 1);
        nCols = qMax(nCols, stCell.col + 1);
    }
    QByteArray dim;
    putU32(dim, 0);
    putU32(dim, quint32(nRows));
    putU16(dim, 0);
    putU16(dim, nCols);
    putU16(dim, 0);
    putRecord(out, 0x0200, dim);
    for (const Cell &stCell : stSheet.cells) {
        QByteArray data;
        putU16(data, stCell.row);
        putU16(data, stCell.col);
        putU16(data, 15); // the default cell format
        if (stCell.value.type() == QVariant::String && !stShared.isEmpty()) {
            putU32(data, quint32(stShared.indexOf(stCell.value.toString())));
            putRecord(out, 0x00FD, data); // LABELSST
        } else if (stCell.value.type() == QVariant::String) {
            const QString szText = stCell.value.toString();
            putU16(data, szText.size());
            data.append(char(1)); // UTF-16 characters
            data.append(utf16(szText));
            putRecord(out, 0x0204, data); // LABEL
        } else {
            const double dValue = stCell.value.toDouble();
            // The double is copied as it lies in memory, which matches the format on a
            // little-endian host. Booleans come this way too and are stored as 1 or 0.
            data.append(reinterpret_cast<const char *>(&dValue), 8);
            putRecord(out, 0x0203, data); // NUMBER
        }
    }
    putRecord(out, 0x000A, QByteArray());
    return out;
}

// Wraps the stream in a compound file: header, FAT sectors, one directory sector,
// then the stream, at least 4096 bytes so that it needs no mini stream.
QByteArray compoundFile(QByteArray stream)
{
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    // Taken after the padding to 4096 but before the padding to whole sectors: a stream of 5000
    // bytes is recorded as 5000 and stored as 5120, which is 10 sectors.
    const int nStreamSize = stream.size();
    stream.append(QByteArray((512 - stream.size() % 512) % 512, '\0'));
    const int nStreamSectors = stream.size() / 512;
    const quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF;
    // Each FAT sector maps 128 sectors, its own included; the header lists up to 109.
    int nFatSectors = 1;
    // The FAT has to map itself and the directory as well: 126 stream sectors still fit one FAT
    // sector (1 + 1 + 126 = 128), 127 need a second.
    while (nFatSectors * 128 < nFatSectors + 1 + nStreamSectors)
        ++nFatSectors;
    // At 109 FAT sectors 13952 sectors are mapped; less the FAT and the directory, 13842 remain
    // for the stream, about 7 MB.
    Q_ASSERT(nFatSectors <= 109);
    // Sectors are numbered from the one after the header: the FAT from 0, then the directory, then
    // the stream from nDirSector + 1.
    const quint32 nDirSector = quint32(nFatSectors);

    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    putU16(header, 0x003E);
    putU16(header, 0x0003);
    putU16(header, 0xFFFE);
    // Sector sizes are given as powers of two: 2^9 = 512 bytes, and 2^6 = 64 in the mini stream.
    putU16(header, 9);
    putU16(header, 6);
    header.append(QByteArray(6, '\0'));
    putU32(header, 0);                    // directory sectors (none counted in version 3)
    putU32(header, quint32(nFatSectors)); // FAT sectors
    putU32(header, nDirSector);           // first directory sector
    putU32(header, 0);
    putU32(header, 4096); // mini stream cutoff
    putU32(header, kEnd); // no mini FAT
    putU32(header, 0);
    putU32(header, kEnd); // no DIFAT sectors
    putU32(header, 0);
    for (int i = 0; i < 109; ++i)
        putU32(header, i < nFatSectors ? quint32(i) : kFree); // the FAT comes first

    QByteArray fat;
    for (int i = 0; i < nFatSectors; ++i)
        putU32(fat, 0xFFFFFFFD); // the FAT's own sectors
    putU32(fat, kEnd);           // the directory
    // Each entry names the sector that follows its own. With one FAT sector the directory is
    // sector 1 and the stream starts at 2, so i = 0 writes 1 + 2 + 0 = 3 as the successor of
    // sector 2. The last one ends the chain.
    for (int i = 0; i < nStreamSectors; ++i)
        putU32(fat, i + 1 < nStreamSectors ? nDirSector + 2 + quint32(i) : kEnd);
    while (fat.size() < 512 * nFatSectors)
        putU32(fat, kFree);

    // Builds one 128-byte directory entry. The name is padded to 64 bytes, so it may have at most
    // 31 characters and a terminator; its stored length is in bytes and counts the terminator, 18
    // for "Workbook".
    auto entry = [](const QString &szName, int nType, quint32 nChild, quint32 nStart, quint32 nSize) {
        QByteArray data = utf16(szName);
        data.append(QByteArray(64 - data.size(), '\0'));
        putU16(data, (szName.size() + 1) * 2);
        data.append(char(nType));
        data.append(char(1)); // black
        putU32(data, 0xFFFFFFFF);
        putU32(data, 0xFFFFFFFF);
        putU32(data, nChild);
        data.append(QByteArray(16 + 4 + 16, '\0'));
        putU32(data, nStart);
        putU32(data, nSize);
        putU32(data, 0);
        return data;
    };
    // The root's child link 1 is the index of the stream entry added next. Without that link a
    // reader walking the tree would not find the stream.
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    dir += entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, nDirSector + 1, quint32(nStreamSize));
    // Four entries fill the 512-byte directory sector. In the two unused ones, bytes 68 to 79 are
    // the sibling and child links, set to mean none, because 0 would point to the root.
    for (int i = 0; i < 2; ++i) {
        QByteArray unused(128, '\0');
        for (int j = 68; j < 80; ++j)
            unused[j] = char(0xFF);
        dir += unused;
    }
    // This order has to match the sector numbers used above.
    return header + fat + dir + stream;
}

} // namespace

bool writeXls(const QString &szPath, const QVector<Sheet> &stSheets, bool blSharedStrings)
{
    // Texts keep the order in which they are first seen, and their position becomes the index the
    // cells refer to. Without blSharedStrings the list stays empty and the texts are written
    // inline.
    QStringList stShared;
    int nTextCells = 0;
    for (const Sheet &stSheet : stSheets) {
        for (const Cell &stCell : stSheet.cells) {
            if (!blSharedStrings || stCell.value.type() != QVariant::String)
                continue;
            ++nTextCells;
            if (!stShared.contains(stCell.value.toString()))
                stShared.append(stCell.value.toString());
        }
    }
    // Globals first, with each sheet's offset patched in once the sizes are known.
    QByteArray globals;
    putRecord(globals, 0x0809, bof(0x0005));
    QByteArray codepage;
    // 1200 is the code page number of UTF-16.
    putU16(codepage, 1200);
    putRecord(globals, 0x0042, codepage);
    QVector<int> stOffsetAt;
    for (const Sheet &stSheet : stSheets) {
        QByteArray data;
        // The 4 skips the record's type and length, so this is the place of the offset field, the
        // first thing in the data. It must be noted before putRecord() makes globals grow.
        stOffsetAt.append(globals.size() + 4);
        putU32(data, 0);
        data.append(char(0));
        data.append(char(0));
        data.append(char(stSheet.name.size()));
        data.append(char(1));
        data.append(utf16(stSheet.name));
        putRecord(globals, 0x0085, data);
    }
    if (!stShared.isEmpty())
        globals += sstRecords(stShared, nTextCells);
    putRecord(globals, 0x000A, QByteArray());
    QByteArray stream = globals;
    for (int i = 0; i < stSheets.size(); ++i) {
        // The size before appending is where this sheet's substream will begin. It replaces the
        // four zero bytes low byte first: 0x0234 goes in as 34 02 00 00. Globals lie at the front
        // of the stream, so the noted positions hold here too.
        const quint32 nOffset = quint32(stream.size());
        for (int b = 0; b < 4; ++b)
            stream[stOffsetAt[i] + b] = char((nOffset >> (8 * b)) & 0xFF);
        stream += sheetStream(stSheets[i], stShared);
    }
    QFile file(szPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(compoundFile(stream)) > 0;
}

Sheet rows(const QString &szName, const QVector<QStringList> &stRows, int nFirstRow, int nFirstCol)
{
    Sheet stSheet;
    stSheet.name = szName;
    // Rows may differ in length, and a skipped text still takes up its column: "a", "", "b" from
    // column 2 on gives cells in columns 2 and 4.
    for (int r = 0; r < stRows.size(); ++r)
        for (int c = 0; c < stRows[r].size(); ++c)
            if (!stRows[r][c].isEmpty())
                stSheet.cells.append({nFirstRow + r, nFirstCol + c, stRows[r][c]});
    return stSheet;
}

// Entries are added in the map's key order. A failure on the way discards the archive, so nothing
// is written.
bool writeZip(const QString &szPath, const QMap<QString, QByteArray> &stParts, const QString &szPassword)
{
    int nError = 0;
    zip_t *lpZip = zip_open(QFile::encodeName(szPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &nError);
    if (!lpZip)
        return false;
    for (auto it = stParts.constBegin(); it != stParts.constEnd(); ++it) {
        // The buffers live in stParts until zip_close has written them.
        zip_source_t *lpSource = zip_source_buffer(lpZip, it.value().constData(), zip_uint64_t(it.value().size()), 0);
        const zip_int64_t nIndex = lpSource ? zip_file_add(lpZip, it.key().toUtf8().constData(), lpSource,
                                                           ZIP_FL_ENC_UTF_8)
                                            : -1;
        // The fastest deflate: the parts are megabytes, and the reader inflates any level alike.
        if (nIndex < 0 || zip_set_file_compression(lpZip, zip_uint64_t(nIndex), ZIP_CM_DEFLATE, 1) != 0
            || (!szPassword.isEmpty()
                && zip_file_set_encryption(lpZip, zip_uint64_t(nIndex), ZIP_EM_AES_256,
                                           szPassword.toUtf8().constData()) != 0)) {
            // A successful zip_file_add() hands the source to the archive. Only when it failed
            // must the source be freed here; after a later failure zip_discard() takes care of it.
            if (lpSource && nIndex < 0)
                zip_source_free(lpSource);
            zip_discard(lpZip);
            return false;
        }
    }
    return zip_close(lpZip) == 0;
}

QMap<QString, QByteArray> package(const QByteArray &szSheetXml, const QByteArray &szSharedStrings)
{
    QMap<QString, QByteArray> stParts;
    stParts["[Content_Types].xml"] =
        "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
    stParts["_rels/.rels"] =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    stParts["xl/workbook.xml"] =
        "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    // Left without its closing tag until the optional second relationship has been added.
    QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    // The relationship and its part go in together, so the package never refers to a strings part
    // it lacks.
    if (!szSharedStrings.isEmpty()) {
        rels += "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        stParts["xl/sharedStrings.xml"] = szSharedStrings;
    }
    stParts["xl/_rels/workbook.xml.rels"] = rels + "</Relationships>";
    stParts["xl/worksheets/sheet1.xml"] = szSheetXml;
    return stParts;
}

// An entry that is itself empty gives the same result as a missing one. So does an encrypted
// entry, which cannot be opened as no password is set.
QByteArray readZipEntry(const QString &szPath, const QString &szEntry)
{
    int nError = 0;
    zip_t *lpZip = zip_open(QFile::encodeName(szPath).constData(), ZIP_RDONLY, &nError);
    if (!lpZip)
        return QByteArray();
    QByteArray data;
    zip_stat_t stInfo;
    if (zip_stat(lpZip, szEntry.toUtf8().constData(), 0, &stInfo) == 0) {
        zip_file_t *lpFile = zip_fopen_index(lpZip, stInfo.index, 0);
        if (lpFile) {
            data.resize(int(stInfo.size));
            // A short read drops everything, so that no partly filled buffer passes for the entry.
            if (zip_fread(lpFile, data.data(), stInfo.size) != zip_int64_t(stInfo.size))
                data.clear();
            zip_fclose(lpFile);
        }
    }
    // Nothing was changed, so the archive is closed without any writing.
    zip_discard(lpZip);
    return data;
}

QStringList zipEntries(const QString &szPath)
{
    int nError = 0;
    zip_t *lpZip = zip_open(QFile::encodeName(szPath).constData(), ZIP_RDONLY, &nError);
    // An archive that cannot be opened gives the same empty list as one without entries.
    if (!lpZip)
        return {};
    QStringList stNames;
    for (zip_int64_t i = 0; i < zip_get_num_entries(lpZip, 0); ++i)
        stNames.append(QString::fromUtf8(zip_get_name(lpZip, zip_uint64_t(i), 0)));
    zip_discard(lpZip);
    return stNames;
}

bool writeNamePairsXlsx(const QString &szPath, int nRows)
{
    lxw_workbook *lpBook = workbook_new(QFile::encodeName(szPath).constData());
    // The sheet is null as well when the workbook could not be made, so one test covers both.
    lxw_worksheet *lpSheet = lpBook ? workbook_add_worksheet(lpBook, "Sheet1") : nullptr;
    if (!lpSheet)
        return false;
    for (int i = 0; i < nRows; ++i) {
        // The old name's number is padded to 7 digits, the new one's is not: row 42 holds
        // 照片_0000042 and 旅行 2024-42.jpg.
        const QByteArray oldName = QStringLiteral("照片_%1").arg(i, 7, 10, QLatin1Char('0')).toUtf8();
        const QByteArray newName = QStringLiteral("旅行 2024-%1.jpg").arg(i).toUtf8();
        worksheet_write_string(lpSheet, lxw_row_t(i), 0, oldName.constData(), nullptr);
        worksheet_write_string(lpSheet, lxw_row_t(i), 1, newName.constData(), nullptr);
    }
    return workbook_close(lpBook) == LXW_NO_ERROR;
}

} // namespace SheetFixtures
