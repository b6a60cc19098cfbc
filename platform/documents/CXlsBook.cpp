/*
 * Opens a binary workbook with the freexl library, sorts failures into error codes, and copies the
 * cells of a sheet into a CSheetCells when it is asked for. load() leaves the library handle open
 * and adds a slot for each worksheet; readCells() then selects a worksheet by its slot index on
 * that handle, so it depends on a load() that succeeded. The handle is closed by the next load()
 * or by the destructor.
 */
#include "CXlsBook.h"

#include "LinuxPaths.h"
#include "XlsxLimits.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <freexl.h>

namespace {

bool isCompoundFile(const QString &szPath)
{
    QFile file(szPath);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("\xD0\xCF\x11\xE0", 4);
}

// A compound file whose directory names the stream that carries an
// encrypted package: an .xlsx protected by a password.
bool looksEncryptedPackage(const QString &szPath)
{
    QFile file(szPath);
    if (!isCompoundFile(szPath) || !file.open(QIODevice::ReadOnly))
        return false;
    // The name is in UTF-16, 14 characters of two bytes each; the length is given because the zero
    // bytes would otherwise end the string.
    static const QByteArray marker = QByteArray::fromRawData(
        "E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28);
    file.seek(0);
    // Directory sectors of small files lie in the first few megabytes.
    return file.read(8 << 20).contains(marker);
}

} // namespace

CXlsBook::~CXlsBook()
{
    close();
}

void CXlsBook::close()
{
    if (m_lpHandle)
        freexl_close(m_lpHandle);
    // Cleared so that a second close(), as from the destructor after a failed load(), does
    // nothing.
    m_lpHandle = nullptr;
}

bool CXlsBook::load(const QString &szPath)
{
    const std::lock_guard<std::recursive_mutex> lock(mutex());
    close();
    resetSheets();
    const QFileInfo stInfo(szPath);
    if (!stInfo.isFile()) {
        setError(BookNotFound);
        return false;
    }
    if (stInfo.size() > XlsxLimits::kMaxXlsBytes) {
        // Judged by the first four bytes alone, without giving the file to the library.
        setError(isCompoundFile(szPath) ? BookTooLarge : BookNotSpreadsheet);
        return false;
    }
    const void *lpHandle = nullptr;
    const int nRet = freexl_open(LinuxPaths::encode(szPath).constData(), &lpHandle);
    if (nRet != FREEXL_OK) {
        if (lpHandle)
            freexl_close(lpHandle);
        // The encrypted package is tested first: it is a compound file too, and would otherwise
        // pass for a corrupt workbook.
        if (looksEncryptedPackage(szPath))
            setError(BookEncrypted);
        else if (!isCompoundFile(szPath))
            setError(BookNotSpreadsheet);
        else if (nRet == FREEXL_INSUFFICIENT_MEMORY)
            setError(BookTooLarge);
        else
            setError(BookCorrupt);
        return false;
    }
    m_lpHandle = lpHandle;
    unsigned int nInfo = 0;
    // A workbook protected by a password can open without an error, so the library is asked about
    // it separately.
    if (freexl_get_info(m_lpHandle, FREEXL_BIFF_PASSWORD, &nInfo) == FREEXL_OK && nInfo == FREEXL_BIFF_OBFUSCATED) {
        close();
        setError(BookEncrypted);
        return false;
    }
    unsigned int nSheets = 0;
    if (freexl_get_info(m_lpHandle, FREEXL_BIFF_SHEET_COUNT, &nSheets) != FREEXL_OK) {
        close();
        setError(BookCorrupt);
        return false;
    }
    for (unsigned int i = 0; i < nSheets; ++i) {
        const char *szName = nullptr;
        if (freexl_get_worksheet_name(m_lpHandle, static_cast<unsigned short>(i), &szName) != FREEXL_OK) {
            close();
            setError(BookCorrupt);
            return false;
        }
        addSlot(QString::fromUtf8(szName), SheetWorksheet, QString());
    }
    setError(BookOk);
    return true;
}

std::unique_ptr<CSheetCells> CXlsBook::readCells(const SheetSlot &, int nIndex)
{
    unsigned int nRows = 0;
    unsigned short nCols = 0;
    if (!m_lpHandle || freexl_select_active_worksheet(m_lpHandle, static_cast<unsigned short>(nIndex)) != FREEXL_OK
        || freexl_worksheet_dimensions(m_lpHandle, &nRows, &nCols) != FREEXL_OK) {
        setError(BookCorrupt);
        return nullptr;
    }
    // Checked before the loops, which visit every cell of the declared area, empty ones included.
    if (nRows > unsigned(XlsxLimits::kMaxXlsRows) || nCols > XlsxLimits::kMaxXlsCols) {
        setError(BookTooLarge);
        return nullptr;
    }
    // Cells of the string table name their text; each text is kept once per sheet,
    // so a small file cannot make a billion characters out of one long text.
    auto lpShared = QSharedPointer<CStringPool>::create();
    // Keyed by the address of the text, not its characters: cells that share a string table entry
    // get the same pointer from the library while the handle is open. A text used by 1000 cells is
    // decoded once and stored as 1000 numbers.
    QHash<const char *, quint32> stSharedAt;
    auto lpCells = std::make_unique<CSheetCells>(lpShared);
    // Row by row with columns rising, so the cells arrive in order and finish() has nothing to
    // sort.
    for (unsigned int r = 0; r < nRows; ++r) {
        for (unsigned short c = 0; c < nCols; ++c) {
            FreeXL_CellValue stValue;
            if (freexl_get_cell_value(m_lpHandle, r, c, &stValue) != FREEXL_OK) {
                setError(BookCorrupt);
                return nullptr;
            }
            switch (stValue.type) {
            case FREEXL_CELL_INT:
                lpCells->addNumber(int(r), c, stValue.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                lpCells->addNumber(int(r), c, stValue.value.double_value);
                break;
            case FREEXL_CELL_SST_TEXT: {
                auto it = stSharedAt.constFind(stValue.value.text_value);
                if (it == stSharedAt.constEnd())
                    it = stSharedAt.insert(stValue.value.text_value,
                                           lpShared->append(QString::fromUtf8(stValue.value.text_value)));
                lpCells->addShared(int(r), c, it.value());
                break;
            }
            // The library hands dates and times out as text, and they stay text cells.
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                lpCells->addText(int(r), c, QString::fromUtf8(stValue.value.text_value));
                break;
            // Empty cells are not stored; find() gives null for them.
            default:
                break;
            }
        }
    }
    lpShared->squeeze();
    lpCells->finish();
    return lpCells;
}
