#pragma once

#include "CExcelBook.h"
#include "CStringPool.h"

#include <QSharedPointer>
#include <memory>

class CZipPackage;

// An .xlsx workbook: read by our own streaming reader, saved by the writer.
class CXlsxBook : public CExcelBook
{
public:
    CXlsxBook();
    ~CXlsxBook() override;

    bool load(const QString &szPath) override;

protected:
    std::unique_ptr<CSheetCells> readCells(const SheetSlot &stSlot, int nIndex) override;

private:
    std::unique_ptr<CZipPackage> m_lpZip;
    QSharedPointer<CStringPool> m_lpShared;
    qint64 m_nStoredBytes = 0; // of the shared texts and the sheets read, against XlsxLimits::kMaxStoredBytes
};
