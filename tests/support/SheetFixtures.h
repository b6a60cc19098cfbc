#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// Small spreadsheets and zip packages made by the tests themselves.
namespace SheetFixtures {

// A value: a text, a number (double or int) or a boolean.
struct Cell
{
    int row = 0;
    int col = 0;
    QVariant value;
};

struct Sheet
{
    QString name;
    QVector<Cell> cells;
    bool chart = false; // a chart sheet over the next worksheet's first cells
};

// Writes a real workbook through the system's xlsx writer.
bool writeXlsx(const QString &szPath, const QVector<Sheet> &stSheets);
// Writes a legacy .xls workbook (BIFF8 in a compound file) with text and number cells;
// with blSharedStrings the texts go into the workbook's string table, each text once.
bool writeXls(const QString &szPath, const QVector<Sheet> &stSheets, bool blSharedStrings = false);
// A sheet holding the rows given, row r of the table in sheet row nFirstRow + r,
// its texts from column nFirstCol on; empty texts leave the cell out.
Sheet rows(const QString &szName, const QVector<QStringList> &stRows, int nFirstRow = 0, int nFirstCol = 0);

// Writes a zip whose entries are the parts given; with a password every entry is encrypted.
bool writeZip(const QString &szPath, const QMap<QString, QByteArray> &stParts, const QString &szPassword = {});
// The parts of a one-sheet package around the sheet XML (and shared strings when given).
QMap<QString, QByteArray> package(const QByteArray &szSheetXml, const QByteArray &szSharedStrings = {});
// One entry of a zip file, empty when missing.
QByteArray readZipEntry(const QString &szPath, const QString &szEntry);
QStringList zipEntries(const QString &szPath);

// The benchmarks' rule file: nRows rows of an old name in column A and a new name
// in column B, written row by row so that a million rows need little memory.
bool writeNamePairsXlsx(const QString &szPath, int nRows);

} // namespace SheetFixtures
