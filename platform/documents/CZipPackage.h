#pragma once

#include "IExcelBook.h"
#include "XlsxLimits.h"

#include <QIODevice>
#include <QString>
#include <memory>

struct zip;

// Read access to the parts of a zip package, each inflated only up to a sane
// bound so that a small crafted file cannot fill memory or disk.
class CZipPackage
{
public:
    // nMaxInflateBytes: no entry inflates past it (tests make it small).
    explicit CZipPackage(qint64 nMaxInflateBytes = XlsxLimits::kMaxInflateBytes);
    ~CZipPackage();

    CZipPackage(const CZipPackage &) = delete;
    CZipPackage &operator=(const CZipPackage &) = delete;

    bool open(const QString &szPath);
    bool hasEntry(const QString &szName) const;
    // Inflated size the entry declares (not trusted for anything but planning), -1 when unknown.
    qint64 entrySize(const QString &szName) const;
    // The entry as a sequential device, or null (see error()).
    std::unique_ptr<QIODevice> openEntry(const QString &szName);
    // Checks how the last opened entry ended: fully read, intact and within the bound.
    bool finishEntry(std::unique_ptr<QIODevice> lpEntry);
    EmBookError error() const { return m_emError; }

private:
    zip *m_lpZip = nullptr;
    qint64 m_nMaxInflateBytes;
    EmBookError m_emError = BookOk;
};
