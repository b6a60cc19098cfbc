#pragma once

#include <QHash>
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
    // The rows grouped by folder, the folders not listed yet: listed() answers
    // them, and until then awaitsListing tells which rows they are.
    static CFolderRowLooks unlisted(const QVector<QString> &stPaths);
    // A copy with the folders listed: what the constructor makes of stPaths.
    CFolderRowLooks listed(const QVector<QString> &stPaths) const;

    // Whether row nRow is one a listing is to answer and has not yet.
    bool awaitsListing(int nRow) const { return nRow >= 0 && nRow < m_answers.size() && m_answers.at(nRow) == Listed; }

    // Whether row nRow, at szPath, is a folder on disk. Callable from several
    // threads at once; a row the lists did not answer is looked at now.
    bool isFolder(int nRow, const QString &szPath) const;

private:
    enum EmAnswer : quint8 { Ask, Folder, NotFolder, Listed };
    void answerFromListing(const QString &szFolder, const QVector<int> &stRows, const QVector<QString> &stPaths);

    QVector<quint8> m_answers;
    QHash<QString, QVector<int>> m_toList; // the folders to list, each with its rows
};
