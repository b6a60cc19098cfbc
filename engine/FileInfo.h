#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

class QFileInfo;

// Record of one listed file or folder. A plain value type.
struct FileInfo
{
    bool isDir = false;
    int saveAsType = 0;       // save mode of the last rename (for undo)
    QString saveToDir;        // output folder of the last rename (for undo)
    QString absoluteFilePath; // the key of the entry
    QString fileName;
    QString absolutePath;
    QString baseName;
    QString completeBaseName;
    QString suffix;
    QString completeSuffix;
    QDateTime birthTime;
    QDateTime lastModified;
    QDateTime lastRead;
    QString importedName;
    QString newName;
    QString newBaseName;
    qint64 nameNumber = 0;
    QString newSuffix;
    qint64 suffixNumber = 0;

    // Name parts and times as QFileInfo reports them for the entry.
    static FileInfo fromFileInfo(const QFileInfo &stInfo);
    // Reads the name parts and times again from disk, keeping the other fields.
    void refreshFrom(const QFileInfo &stInfo);
};

Q_DECLARE_METATYPE(FileInfo)
Q_DECLARE_METATYPE(QList<FileInfo>)

// Registers "FileInfo", "QList<FileInfo>", "QList<QUrl>" and "QList<QString>".
void registerFileInfoMetaTypes();
