#pragma once

#include "CExcelSheet.h"
#include "IExcelBook.h"

#include <QVector>
#include <memory>

// What our two book kinds share: the sheet list, sheets read on first use,
// sheets added for writing, and packing as an .xlsx file.
class CExcelBook : public IExcelBook
{
public:
    bool pack(QByteArray &szOut) override;
    int sheetCount() const override;
    int sheetType(int nIndex) const override;
    QString sheetName(int nIndex) const override;
    IExcelSheet *getSheet(int nIndex) override;
    IExcelSheet *addSheet(const QString &szName) override;
    EmBookError lastError() const override { return m_emError; }

protected:
    struct SheetSlot
    {
        QString name;
        int type = SheetWorksheet;
        QString part; // where the kind finds the sheet's cells
        std::unique_ptr<CExcelSheet> sheet;
    };

    // Reads the cells of a listed sheet, or sets the error and returns null.
    virtual std::unique_ptr<CSheetCells> readCells(const SheetSlot &stSlot, int nIndex) = 0;
    void resetSheets() { m_sheets.clear(); }
    void addSlot(const QString &szName, int nType, const QString &szPart);
    void setError(EmBookError emError) { m_emError = emError; }

private:
    std::vector<SheetSlot> m_sheets;
    EmBookError m_emError = BookOk;
};
