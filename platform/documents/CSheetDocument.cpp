/*
 * Looks up sheets of a workbook by name and reads their cells with rows and columns counted from
 * 1, over a book that counts from 0. The constructor loads the book, and lookups by name then go
 * through the list of names to an index; with two sheets of one name the first is taken.
 */
#include "CSheetDocument.h"

CSheetDocument::CSheetDocument(const QString &szPath)
{
    m_blLoaded = m_book.load(szPath);
}

QStringList CSheetDocument::sheetNames() const
{
    QStringList stNames;
    for (int i = 0; i < m_book.sheetCount(); ++i)
        stNames.append(m_book.sheetName(i));
    return stNames;
}

int CSheetDocument::sheetType(const QString &szName) const
{
    const int nIndex = sheetNames().indexOf(szName);
    return nIndex < 0 ? -1 : m_book.sheetType(nIndex);
}

QString CSheetDocument::currentWorksheet() const
{
    for (int i = 0; i < m_book.sheetCount(); ++i)
        if (m_book.sheetType(i) == SheetWorksheet)
            return m_book.sheetName(i);
    return QString();
}

IExcelSheet *CSheetDocument::sheet(const QString &szName)
{
    const int nIndex = sheetNames().indexOf(szName);
    return nIndex < 0 ? nullptr : m_book.getSheet(nIndex);
}

CSheetDocument::Range CSheetDocument::dimension(const QString &szSheet)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex());
    Range stRange;
    IExcelSheet *lpSheet = sheet(szSheet);
    if (!lpSheet || lpSheet->lastRow() == 0)
        return stRange;
    // Only the column needs the shift: lastRow() is taken as one past the last row from 0, which
    // is that row's number from 1.
    stRange.firstColumn = lpSheet->firstCol() + 1;
    stRange.lastRow = lpSheet->lastRow();
    return stRange;
}

QVariant CSheetDocument::read(const QString &szSheet, int nRow, int nColumn)
{
    // The lock spans the type check and the read, so that both see the same state of the cell.
    const std::lock_guard<std::recursive_mutex> lock(mutex());
    IExcelSheet *lpSheet = sheet(szSheet);
    if (!lpSheet)
        return QVariant();
    switch (lpSheet->cellType(nRow - 1, nColumn - 1)) {
    case CellNumber:
        return lpSheet->readNum(nRow - 1, nColumn - 1);
    case CellString:
        return lpSheet->readStr(nRow - 1, nColumn - 1);
    default:
        return QVariant();
    }
}
