/*
 * Reads a zipped workbook in two steps: load() takes the sheet list and the shared texts, and
 * readCells() reads a sheet's part when that sheet is asked for. The open package and the text
 * pool are kept between the two, and one count of stored bytes covers the pool and the sheets read
 * so far.
 */
#include "CXlsxBook.h"

#include "CZipPackage.h"
#include "XlsxLimits.h"
#include "XlsxParts.h"

// Defined here, where CZipPackage is a complete type, as the unique_ptr to it needs.
CXlsxBook::CXlsxBook() = default;
CXlsxBook::~CXlsxBook() = default;

bool CXlsxBook::load(const QString &szPath)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex());
    resetSheets();
    // A new pool, since sheets read earlier may still hold the old one.
    m_lpShared = QSharedPointer<CStringPool>::create();
    auto lpZip = std::make_unique<CZipPackage>();
    if (!lpZip->open(szPath)) {
        setError(lpZip->error());
        return false;
    }
    QVector<XlsxParts::SheetEntry> stSheets;
    QString szShared;
    EmBookError emError = XlsxParts::readWorkbook(*lpZip, stSheets, szShared);
    if (emError == BookOk && !szShared.isEmpty() && lpZip->hasEntry(szShared))
        emError = XlsxParts::readSharedStrings(*lpZip, szShared, *m_lpShared, XlsxLimits::kMaxStoredBytes);
    if (emError != BookOk) {
        setError(emError);
        return false;
    }
    m_lpShared->squeeze();
    m_nStoredBytes = m_lpShared->bytes();
    for (const XlsxParts::SheetEntry &stSheet : qAsConst(stSheets))
        addSlot(stSheet.name, stSheet.type, stSheet.part);
    m_lpZip = std::move(lpZip);
    setError(BookOk);
    return true;
}

std::unique_ptr<CSheetCells> CXlsxBook::readCells(const SheetSlot &stSlot, int)
{
    if (!m_lpZip) {
        setError(BookCorrupt);
        return nullptr;
    }
    auto lpCells = std::make_unique<CSheetCells>(m_lpShared);
    const qint64 nBudget = XlsxLimits::kMaxStoredBytes - m_nStoredBytes;
    const EmBookError emError =
        m_lpZip->hasEntry(stSlot.part)
            ? XlsxParts::readSheet(*m_lpZip, stSlot.part, m_lpShared->size(), nBudget, *lpCells)
            : BookCorrupt;
    if (emError != BookOk) {
        setError(emError);
        return nullptr;
    }
    lpCells->finish();
    // Counted after finish(), when the row numbers and the sorting allowance have gone.
    m_nStoredBytes += lpCells->storedBytes();
    return lpCells;
}
