#pragma once

#include "CExcelBook.h"

// A legacy .xls workbook, read through the system's BIFF reader.
class CXlsBook : public CExcelBook
{
public:
    CXlsBook() = default;
    ~CXlsBook() override;

    bool load(const QString &szPath) override;

protected:
    std::unique_ptr<CSheetCells> readCells(const SheetSlot &stSlot, int nIndex) override;

private:
    void close();

    const void *m_lpHandle = nullptr;
};
