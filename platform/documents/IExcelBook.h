#pragma once

#include "EntryId.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <mutex>

// Cell types as the rule-file reader sees them.
enum EmCellType {
    CellEmpty = 0,
    CellNumber = 1,
    CellString = 2,
    CellBoolean = 3,
    CellBlank = 4,
    CellError = 5,
};

// Sheet kinds of a workbook; only worksheets hold cells.
enum EmSheetType { SheetWorksheet = 0, SheetChart = 1, SheetOther = 2 };

// Why a workbook could not be loaded or a sheet not read.
enum EmBookError {
    BookOk = 0,
    BookNotFound,       // no such file, or not a regular file
    BookNotSpreadsheet, // neither an .xls nor an .xlsx package
    BookCorrupt,        // damaged, truncated or inconsistent content
    BookEncrypted,      // protected by a password
    BookTooLarge,       // past the format's limits or a sane inflation bound
    BookWriteFailed,    // the book could not be packed
};

// One sheet of a workbook. Rows and columns count from 0.
class IExcelSheet
{
public:
    virtual ~IExcelSheet() = default;

    virtual QString name() const = 0;
    virtual int cellType(int nRow, int nCol) const = 0;
    virtual double readNum(int nRow, int nCol) const = 0;
    virtual QString readStr(int nRow, int nCol) const = 0;
    // One past the last row that holds a value.
    virtual int lastRow() const = 0;
    // First column that holds a value (0 for an empty sheet).
    virtual int firstCol() const = 0;
    virtual bool writeStr(int nRow, int nCol, const QString &szText) = 0;
    // Writes stTexts into row nRow from column 0 on, each as writeStr would;
    // gives the number of cells written.
    virtual int writeRow(int nRow, const QStringList &stTexts) = 0;
    // Writes stRows into the rows from nFirstRow on, each as writeRow would;
    // gives the number of cells written of each.
    virtual QVector<int> writeRows(int nFirstRow, const QVector<QStringList> &stRows) = 0;
    // As writeRows, for rows written once, only to be packed: a sheet may keep
    // just what packing needs of them (their texts not readable, a later write
    // into them refused), so that a long list is not held twice.
    virtual QVector<int> writeFinalRows(int nFirstRow, const QVector<QStringList> &stRows)
    {
        return writeRows(nFirstRow, stRows);
    }
};

// A workbook, either loaded from a file or built up and packed.
class IExcelBook
{
public:
    virtual ~IExcelBook() = default;

    virtual bool load(const QString &szPath) = 0;
    // The whole book as the bytes of an .xlsx file, made in memory; false when it
    // cannot be made.
    virtual bool pack(QByteArray &szOut) = 0;
    virtual int sheetCount() const = 0;
    virtual int sheetType(int nIndex) const = 0;
    // Cheap: never reads the sheet's cells.
    virtual QString sheetName(int nIndex) const = 0;
    // The sheet, its cells read on first use; null when out of range or unreadable.
    virtual IExcelSheet *getSheet(int nIndex) = 0;
    virtual IExcelSheet *addSheet(const QString &szName) = 0;
    virtual EmBookError lastError() const = 0;
    // Frees the book; the pointer is dangling afterwards.
    virtual void release() { delete this; }

    // Calls on one stored workbook come from several threads; callers hold this
    // around a sheet lookup and its cell reads. A standard mutex: the thread
    // checker sees its waits, which it does not for Qt's.
    std::recursive_mutex &mutex() { return m_mutex; }

private:
    std::recursive_mutex m_mutex;
};
