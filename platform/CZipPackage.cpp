/*
 * Reads entries out of a zip through QuaZip and limits how far each may inflate. open() must
 * succeed first; openEntry() then finds an entry, checks it and hands it out wrapped in a
 * CBoundedEntry, and finishEntry() takes that device back and gives the verdict. Package and
 * entries share one QuaZip, so an entry must not outlive the package or a later open(). Only
 * open() clears the stored error.
 */
#include "CZipPackage.h"

#include "XlsxLimits.h"

#include <QFile>
#include <QFileInfo>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

namespace {

// Inflates one entry and stops with an error once the bound is passed.
class CBoundedEntry : public QIODevice
{
public:
    CBoundedEntry(QuaZip *lpZip, qint64 nLimit) : m_file(lpZip), m_nLimit(nLimit) {}

    bool start()
    {
        if (!m_file.open(QIODevice::ReadOnly))
            return false;
        return QIODevice::open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool overflowed() const { return m_blOverflow; }
    bool failed() const { return m_blFailed; }
    bool closeEntry()
    {
        // Reading to the end lets the zip layer check the entry's checksum.
        char buf[4096];
        // Calls readData() directly, as the rest is only discarded. The count goes on, so an entry
        // can still overflow here.
        while (!m_blOverflow && !m_blFailed && readData(buf, sizeof buf) > 0) {
        }
        m_file.close();
        // A checksum mismatch shows up only when the entry is closed, so the zip error is read
        // after close().
        return !m_blOverflow && !m_blFailed && m_file.getZipError() == UNZ_OK;
    }

protected:
    qint64 readData(char *lpData, qint64 nMax) override
    {
        if (m_blOverflow || m_blFailed)
            return -1;
        const qint64 n = m_file.read(lpData, nMax);
        if (n < 0) {
            m_blFailed = true;
            return -1;
        }
        m_nTotal += n;
        // The chunk that crosses the limit is withheld: with a limit of 100, two reads of 60 make
        // 120 and the second returns -1, while exactly 100 bytes pass.
        if (m_nTotal > m_nLimit) {
            m_blOverflow = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QuaZipFile m_file;
    qint64 m_nLimit;
    qint64 m_nTotal = 0;
    bool m_blOverflow = false;
    bool m_blFailed = false;
};

} // namespace

// Defined here because unique_ptr needs the complete QuaZip type to delete it.
CZipPackage::CZipPackage() = default;
CZipPackage::~CZipPackage() = default;

bool CZipPackage::open(const QString &szPath)
{
    m_emError = BookOk;
    QFileInfo stInfo(szPath);
    if (!stInfo.isFile()) {
        m_emError = BookNotFound;
        return false;
    }
    QFile file(szPath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_emError = BookNotFound;
        return false;
    }
    const QByteArray magic = file.read(4);
    file.close();
    m_lpZip = std::make_unique<QuaZip>(szPath);
    if (!m_lpZip->open(QuaZip::mdUnzip)) {
        // A damaged zip is corrupt; anything else is simply not a package.
        m_emError = magic == QByteArray("PK\x03\x04", 4) ? BookCorrupt : BookNotSpreadsheet;
        m_lpZip.reset();
        return false;
    }
    return true;
}

bool CZipPackage::hasEntry(const QString &szName) const
{
    return m_lpZip && m_lpZip->setCurrentFile(szName, QuaZip::csInsensitive);
}

std::unique_ptr<QIODevice> CZipPackage::openEntry(const QString &szName)
{
    if (!m_lpZip || !m_lpZip->setCurrentFile(szName, QuaZip::csInsensitive)) {
        m_emError = BookCorrupt;
        return nullptr;
    }
    QuaZipFileInfo64 stInfo;
    if (!m_lpZip->getCurrentFileInfo(&stInfo)) {
        m_emError = BookCorrupt;
        return nullptr;
    }
    // The compressed size times the ratio, raised to kFreeInflateBytes for small entries and
    // capped at kMaxInflateBytes.
    const qint64 nLimit = qMin(XlsxLimits::kMaxInflateBytes,
                               qMax(XlsxLimits::kFreeInflateBytes,
                                    qint64(stInfo.compressedSize) * XlsxLimits::kMaxInflateRatio));
    if (stInfo.flags & 1) {
        m_emError = BookEncrypted;
        return nullptr;
    }
    // This size is only what the package states, so CBoundedEntry counts the real bytes as well.
    if (qint64(stInfo.uncompressedSize) > nLimit) {
        m_emError = BookTooLarge;
        return nullptr;
    }
    auto lpEntry = std::make_unique<CBoundedEntry>(m_lpZip.get(), nLimit);
    if (!lpEntry->start()) {
        m_emError = BookCorrupt;
        return nullptr;
    }
    return lpEntry;
}

bool CZipPackage::finishEntry(std::unique_ptr<QIODevice> lpEntry)
{
    // Valid only for devices made by openEntry(); the entry is destroyed on return.
    auto *lpBounded = static_cast<CBoundedEntry *>(lpEntry.get());
    if (!lpBounded)
        return false;
    const bool blOk = lpBounded->closeEntry();
    if (!blOk && m_emError == BookOk)
        m_emError = lpBounded->overflowed() ? BookTooLarge : BookCorrupt;
    return blOk;
}
