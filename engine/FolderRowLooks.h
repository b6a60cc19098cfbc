#pragma once

#include <QString>
#include <QVector>

// Whether a path is a folder on disk, links followed: one look at the entry
// itself, a second only for a link. False for nothing there or a failed look.
bool isFolderOnDisk(const QString &szPath);

// Whether each row of a list names a folder on disk, for the rows whose name has
// a dot (the only ones an export asks about): a folder that holds many of them
// is listed once instead of each row being looked at, and a folder that is not
// there holds none of them. A row the listing cannot answer (not in it, a link,
// a folder that could not be listed) is looked at when asked, as before.
class CFolderRowLooks
{
public:
    CFolderRowLooks() = default;
    // Lists the folders now; stPaths are the rows' paths, in row order.
    explicit CFolderRowLooks(const QVector<QString> &stPaths);

    // Whether row nRow, at szPath, is a folder on disk. Callable from several
    // threads at once; a row the lists did not answer is looked at now.
    bool isFolder(int nRow, const QString &szPath) const;

private:
    enum EmAnswer : quint8 { Ask, Folder, NotFolder };
    void answerFromListing(const QString &szFolder, const QVector<int> &stRows, const QVector<QString> &stPaths);

    QVector<quint8> m_answers;
};
