/*
 * Keeps a book's sheet list and reads a worksheet's cells only when the sheet is first asked for.
 * Derived kinds supply readCells; getSheet calls it and keeps the result in the slot. Packing
 * takes the same path, so it first loads the worksheets not yet read.
 */
#include "CExcelBook.h"

#include "XlsxWriter.h"

#include <QRegularExpression>

bool CExcelBook::pack(QByteArray &szOut)
{
    // Must be recursive: getSheet locks it again on this thread.
    const std::lock_guard<std::recursive_mutex> lock(mutex());
    QVector<const CExcelSheet *> stSheets;
    for (int i = 0; i < int(m_sheets.size()); ++i) {
        if (m_sheets[size_t(i)].type != SheetWorksheet)
            continue;
        // A failed read ends the packing with whatever error readCells set, not BookWriteFailed.
        if (!getSheet(i))
            return false;
        stSheets.append(m_sheets[size_t(i)].sheet.get());
    }
    const bool blOk = XlsxWriter::packBook(szOut, stSheets);
    if (!blOk)
        m_emError = BookWriteFailed;
    return blOk;
}

int CExcelBook::sheetCount() const
{
    return int(m_sheets.size());
}

int CExcelBook::sheetType(int nIndex) const
{
    return nIndex >= 0 && nIndex < sheetCount() ? m_sheets[size_t(nIndex)].type : -1;
}

QString CExcelBook::sheetName(int nIndex) const
{
    return nIndex >= 0 && nIndex < sheetCount() ? m_sheets[size_t(nIndex)].name : QString();
}

IExcelSheet *CExcelBook::getSheet(int nIndex)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex());
    if (nIndex < 0 || nIndex >= sheetCount())
        return nullptr;
    SheetSlot &stSlot = m_sheets[size_t(nIndex)];
    // A failed read leaves the slot empty, so the next call tries again. Other sheet types get a
    // sheet without cells.
    if (!stSlot.sheet) {
        std::unique_ptr<CSheetCells> lpCells;
        if (stSlot.type == SheetWorksheet) {
            lpCells = readCells(stSlot, nIndex);
            if (!lpCells)
                return nullptr;
        }
        stSlot.sheet = std::make_unique<CExcelSheet>(stSlot.name, std::move(lpCells));
    }
    return stSlot.sheet.get();
}

IExcelSheet *CExcelBook::addSheet(const QString &szName)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex());
    static const QRegularExpression reBad(QStringLiteral("[\\[\\]:*?/\\\\]"));
    if (szName.trimmed().isEmpty() || szName.size() > 31 || szName.contains(reBad))
        return nullptr;
    // Names differing only in case clash: with "Data" listed, "data" is refused.
    for (const SheetSlot &stSlot : m_sheets)
        if (stSlot.name.compare(szName, Qt::CaseInsensitive) == 0)
            return nullptr;
    addSlot(szName, SheetWorksheet, QString());
    // Set at once, so getSheet does not call readCells for this slot. Slots hold sheets by
    // pointer, so growth of m_sheets leaves pointers already returned valid.
    m_sheets.back().sheet = std::make_unique<CExcelSheet>(szName, nullptr);
    return m_sheets.back().sheet.get();
}

void CExcelBook::addSlot(const QString &szName, int nType, const QString &szPart)
{
    SheetSlot stSlot;
    stSlot.name = szName;
    stSlot.type = nType;
    stSlot.part = szPart;
    m_sheets.push_back(std::move(stSlot));
}
