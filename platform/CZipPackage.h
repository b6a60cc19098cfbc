#pragma once

#include "IExcelBook.h"

#include <QIODevice>
#include <QString>
#include <memory>

class QuaZip;

// Read access to the parts of a zip package, each inflated only up to a sane
// bound so that a small crafted file cannot fill memory or disk.
class CZipPackage
{
public:
    CZipPackage();
    ~CZipPackage();

    bool open(const QString &szPath);
    bool hasEntry(const QString &szName) const;
    // The entry as a sequential device, or null (see error()).
    std::unique_ptr<QIODevice> openEntry(const QString &szName);
    // Checks how the last opened entry ended: fully read, intact and within the bound.
    bool finishEntry(std::unique_ptr<QIODevice> lpEntry);
    EmBookError error() const { return m_emError; }

private:
    std::unique_ptr<QuaZip> m_lpZip;
    EmBookError m_emError = BookOk;
};
