#pragma once

#include <QByteArray>
#include <QString>

// Small file helpers shared by the tests.
namespace TestFiles {

// Writes szData to szPath, replacing it; false on failure.
bool write(const QString &szPath, const QByteArray &szData);
// Whole content of szPath, empty when it cannot be read.
QByteArray read(const QString &szPath);
// Makes a named pipe at szPath.
bool makeFifo(const QString &szPath);

} // namespace TestFiles
