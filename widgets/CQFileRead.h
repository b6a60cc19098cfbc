#pragma once

#include <QObject>
#include <QString>

#include <string>

// Reads a whole file; a missing file and an empty one both give an empty result.
class CQFileRead : public QObject
{
    Q_OBJECT

public:
    static std::string readFile(const std::string &szPath);
    static QString readFile(const QString &szPath);

private:
    CQFileRead() = delete;
};
