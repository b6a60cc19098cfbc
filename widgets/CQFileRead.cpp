/*
 * Reads a whole file as raw bytes, which one overload hands on unchanged and the other decodes as
 * UTF-8.
 */
#include "CQFileRead.h"

#include <QFile>

namespace {

QByteArray readAllBytes(const QString &szPath)
{
    QFile file(szPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    file.close();
    return bytes;
}

} // namespace

std::string CQFileRead::readFile(const std::string &szPath)
{
    return readAllBytes(QString::fromStdString(szPath)).toStdString();
}

QString CQFileRead::readFile(const QString &szPath)
{
    return QString::fromUtf8(readAllBytes(szPath));
}
