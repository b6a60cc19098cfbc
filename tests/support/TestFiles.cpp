#include "TestFiles.h"

#include <QFile>

#include <sys/stat.h>

namespace TestFiles {

bool write(const QString &szPath, const QByteArray &szData)
{
    QFile f(szPath);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(szData) == szData.size();
}

QByteArray read(const QString &szPath)
{
    QFile f(szPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool makeFifo(const QString &szPath)
{
    return ::mkfifo(QFile::encodeName(szPath).constData(), 0644) == 0;
}

} // namespace TestFiles
