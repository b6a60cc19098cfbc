#pragma once

#include "CXlsxBook.h"

#include <QStringList>
#include <QVariant>

// A workbook opened as a whole document: sheets by name, rows and columns from 1,
// cells as variants. Used where a rule file is read as a document rather than a book.
class CSheetDocument
{
public:
    struct Range
    {
        int firstColumn = 1; // 1-based
        int lastRow = 0;     // 1-based; 0 when the sheet is empty
    };

    explicit CSheetDocument(const QString &szPath);

    bool isLoadPackage() const { return m_blLoaded; }
    QStringList sheetNames() const;
    // EmSheetType of the named sheet, -1 when there is none.
    int sheetType(const QString &szName) const;
    // The sheet reads go to when no sheet is named: the first worksheet.
    QString currentWorksheet() const;
    Range dimension(const QString &szSheet);
    QVariant read(const QString &szSheet, int nRow, int nColumn);
    std::recursive_mutex &mutex() { return m_book.mutex(); }

private:
    IExcelSheet *sheet(const QString &szName);

    CXlsxBook m_book;
    bool m_blLoaded = false;
};
