/*
 * Opens a zip read-only and hands out its entries as sequential devices that stop once they
 * inflate past a bound. openEntry derives that bound from the compressed size, the device counts
 * the bytes as they are read, and finishEntry turns the way reading ended into an error code. A
 * device reads through the open archive, so it has to be used up before the package is destroyed.
 * open resets the stored error, while finishEntry leaves an earlier one in place.
 */
#include "CZipPackage.h"

#include "LinuxPaths.h"
#include "XlsxLimits.h"

#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace {

// Inflates one entry and stops with an error once the bound is passed.
class CBoundedEntry : public QIODevice
{
public:
    CBoundedEntry(zip_file_t *lpFile, qint64 nLimit) : m_lpFile(lpFile), m_nLimit(nLimit)
    {
        QIODevice::open(QIODevice::ReadOnly);
    }
    ~CBoundedEntry() override { closeEntry(); }

    bool isSequential() const override { return true; }
    bool overflowed() const { return m_blOverflow; }
    bool closeEntry()
    {
        // The destructor comes here again after finishEntry, so a closed entry only reports its
        // flags.
        if (!m_lpFile)
            return !m_blOverflow && !m_blFailed;
        // Reading to the end lets the zip layer check the entry's checksum.
        char buf[16384];
        // Draining goes through readData, so these bytes count against the limit too and an
        // endless entry stops here as well.
        while (!m_blOverflow && !m_blFailed && readData(buf, sizeof buf) > 0) {
        }
        const bool blClosed = zip_fclose(m_lpFile) == 0;
        m_lpFile = nullptr;
        return blClosed && !m_blOverflow && !m_blFailed;
    }

protected:
    qint64 readData(char *lpData, qint64 nMax) override
    {
        if (m_blOverflow || m_blFailed || !m_lpFile)
            return -1;
        const zip_int64_t n = zip_fread(m_lpFile, lpData, zip_uint64_t(nMax));
        if (n < 0) {
            m_blFailed = true;
            return -1;
        }
        // The total grows before the check: with a limit of 100, a read that brings it to 100
        // passes, and one that brings it to 101 fails and its bytes are dropped.
        m_nTotal += n;
        if (m_nTotal > m_nLimit) {
            m_blOverflow = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    zip_file_t *m_lpFile;
    qint64 m_nLimit;
    qint64 m_nTotal = 0;
    bool m_blOverflow = false;
    bool m_blFailed = false;
};

} // namespace

CZipPackage::CZipPackage(qint64 nMaxInflateBytes) : m_nMaxInflateBytes(nMaxInflateBytes) {}

CZipPackage::~CZipPackage()
{
    if (m_lpZip)
        zip_discard(m_lpZip);
}

bool CZipPackage::open(const QString &szPath)
{
    m_emError = BookOk;
    if (!QFileInfo(szPath).isFile()) {
        m_emError = BookNotFound;
        return false;
    }
    QFile file(szPath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_emError = BookNotFound;
        return false;
    }
    // Taken before libzip sees the file, because these bytes choose the error if it refuses.
    const QByteArray magic = file.read(4);
    file.close();
    int nError = 0;
    // No strict consistency mode: workbooks of some writers carry harmless oddities.
    // A damaged entry still shows when it is read (checksum, bound).
    m_lpZip = zip_open(LinuxPaths::encode(szPath).constData(), ZIP_RDONLY, &nError);
    if (!m_lpZip) {
        // A damaged zip is corrupt; anything else is simply not a package.
        m_emError = magic == QByteArray("PK\x03\x04", 4) ? BookCorrupt : BookNotSpreadsheet;
        return false;
    }
    return true;
}

bool CZipPackage::hasEntry(const QString &szName) const
{
    return m_lpZip && zip_name_locate(m_lpZip, szName.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

qint64 CZipPackage::entrySize(const QString &szName) const
{
    zip_stat_t stInfo;
    // libzip marks in valid which fields it filled in; without the size bit, size means nothing.
    if (!m_lpZip || zip_stat(m_lpZip, szName.toUtf8().constData(), ZIP_FL_NOCASE, &stInfo) != 0
        || !(stInfo.valid & ZIP_STAT_SIZE))
        return -1;
    return qint64(stInfo.size);
}

std::unique_ptr<QIODevice> CZipPackage::openEntry(const QString &szName)
{
    const zip_int64_t nIndex = m_lpZip ? zip_name_locate(m_lpZip, szName.toUtf8().constData(), ZIP_FL_NOCASE) : -1;
    zip_stat_t stInfo;
    if (nIndex < 0 || zip_stat_index(m_lpZip, zip_uint64_t(nIndex), 0, &stInfo) != 0) {
        m_emError = BookCorrupt;
        return nullptr;
    }
    if ((stInfo.valid & ZIP_STAT_ENCRYPTION_METHOD) && stInfo.encryption_method != ZIP_EM_NONE) {
        m_emError = BookEncrypted;
        return nullptr;
    }
    const qint64 nCompressed = (stInfo.valid & ZIP_STAT_COMP_SIZE) ? qint64(stInfo.comp_size) : 0;
    // By default 100 KiB packed may inflate to the free 64 MiB, 1 MiB to 200 MiB, and 10 MiB to
    // 512 MiB instead of 2000. An unknown compressed size counts as 0 and gets the free amount.
    const qint64 nLimit = qMin(m_nMaxInflateBytes,
                               qMax(XlsxLimits::kFreeInflateBytes, nCompressed * XlsxLimits::kMaxInflateRatio));
    // Refuses early on the declared size; an entry that declares too little is still stopped by
    // the device's own count.
    if ((stInfo.valid & ZIP_STAT_SIZE) && qint64(stInfo.size) > nLimit) {
        m_emError = BookTooLarge;
        return nullptr;
    }
    zip_file_t *lpFile = zip_fopen_index(m_lpZip, zip_uint64_t(nIndex), 0);
    if (!lpFile) {
        m_emError = BookCorrupt;
        return nullptr;
    }
    return std::make_unique<CBoundedEntry>(lpFile, nLimit);
}

// Takes ownership, so the entry is freed on return. The cast is unchecked: pass only a device that
// came from openEntry.
bool CZipPackage::finishEntry(std::unique_ptr<QIODevice> lpEntry)
{
    auto *lpBounded = static_cast<CBoundedEntry *>(lpEntry.get());
    if (!lpBounded)
        return false;
    const bool blOk = lpBounded->closeEntry();
    if (!blOk && m_emError == BookOk)
        m_emError = lpBounded->overflowed() ? BookTooLarge : BookCorrupt;
    return blOk;
}
