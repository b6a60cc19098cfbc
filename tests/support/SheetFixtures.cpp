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
        for (int j = stChartAt[i] + 1; j < stSheets.size() && szData.isEmpty(); ++j)
            if (!stSheets[j].chart)
                szData = QStringLiteral("='%1'!$A$1:$A$2").arg(stSheets[j].name);
        lxw_chart *lpChart = workbook_add_chart(lpBook, LXW_CHART_COLUMN);
        chart_add_series(lpChart, nullptr, szData.toUtf8().constData());
        chartsheet_set_chart(stCharts[i], lpChart);
    }
    return workbook_close(lpBook) == LXW_NO_ERROR;
}

Sheet rows(const QString &szName, const QVector<QStringList> &stRows, int nFirstRow, int nFirstCol)
{
    Sheet stSheet;
    stSheet.name = szName;
    for (int r = 0; r < stRows.size(); ++r)
        for (int c = 0; c < stRows[r].size(); ++c)
            if (!stRows[r][c].isEmpty())
                stSheet.cells.append({nFirstRow + r, nFirstCol + c, stRows[r][c]});
    return stSheet;
}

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
        if (nIndex < 0
            || (!szPassword.isEmpty()
                && zip_file_set_encryption(lpZip, zip_uint64_t(nIndex), ZIP_EM_AES_256,
                                           szPassword.toUtf8().constData()) != 0)) {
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
    QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    if (!szSharedStrings.isEmpty()) {
        rels += "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        stParts["xl/sharedStrings.xml"] = szSharedStrings;
    }
    stParts["xl/_rels/workbook.xml.rels"] = rels + "</Relationships>";
    stParts["xl/worksheets/sheet1.xml"] = szSheetXml;
    return stParts;
}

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
            if (zip_fread(lpFile, data.data(), stInfo.size) != zip_int64_t(stInfo.size))
                data.clear();
            zip_fclose(lpFile);
        }
    }
    zip_discard(lpZip);
    return data;
}

QStringList zipEntries(const QString &szPath)
{
    int nError = 0;
    zip_t *lpZip = zip_open(QFile::encodeName(szPath).constData(), ZIP_RDONLY, &nError);
    if (!lpZip)
        return {};
    QStringList stNames;
    for (zip_int64_t i = 0; i < zip_get_num_entries(lpZip, 0); ++i)
        stNames.append(QString::fromUtf8(zip_get_name(lpZip, zip_uint64_t(i), 0)));
    zip_discard(lpZip);
    return stNames;
}

} // namespace SheetFixtures
