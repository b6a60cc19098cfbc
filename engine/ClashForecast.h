#pragma once

#include "ClashNames.h"
#include "IFileSystem.h"
#include "NameLimits.h"
#include "RuleCodes.h"

#include <QString>
#include <QList>
#include <QVector>

// What the next rename run will meet at each row's target, foreseen for the
// preview. The rows go through in view order, as the run takes them: a target
// is taken while a listed entry is still there or an earlier row has gone to
// it, and free once its entry has moved away. A clash is numbered by the run's
// own numbering (CClashNumbers). Only the listed entries, and those of a folder
// given whole, are known: the disk is not asked per row, which would cost a
// look-up per row on every change of the rules.
class CClashForecast
{
public:
    enum class EmOutcome {
        Free,       // the target is free, the entry stays where it is, or its name is refused
        Taken,      // the run fails the row: its target is taken (text)
        Renumbered, // the run gives the row a numbered name (name)
    };
    struct Outcome
    {
        EmOutcome outcome = EmOutcome::Free;
        QString name; // Renumbered: the numbered name
        QString text; // Taken: the run's text of the row
    };

    // nRows: about how many rows there are.
    CClashForecast(EmSaveAsType emMode, bool blAutoRename, int nRows = 0);

    // Every listed entry before the first row: its path is taken until its row moves it.
    void addListed(const QString &szPath);
    // Every entry now in szFolder, read at once, before the first row: the output
    // folder of a move or copy holds what earlier runs and others put there, and
    // the folder of a rename in place what the user did not list. Each is taken
    // as a listed path is. A folder that cannot be read adds nothing. Give each
    // folder once: its entries are kept by name and joined to the folder only
    // when some target may clash.
    void addFolderEntries(const QString &szFolder);
    // The same read in pieces (IDirStream), each piece given as it is read: a
    // folder of many entries is listed a step at a time.
    void addFolderEntries(const QString &szFolder, QList<CDirEntry> stPiece);
    // Every row's target before the first row (the arguments of row()), optional:
    // when no target can meet another or a listed path, every row is free and
    // row() skips its work. Given for some rows, it must be given for all.
    void addTarget(const QString &szPath, const QString &szFolder, const QString &szNewName);
    // The next row in view order: the entry at szPath named szName, a folder when
    // blDir, given szNewName (base szNewBase and extension szNewSuffix) in szFolder.
    Outcome row(const QString &szPath, const QString &szName, bool blDir, const QString &szFolder,
                const QString &szNewName, const QString &szNewBase, const QString &szNewSuffix);

private:
    // Whether some target may be taken when its row comes; from the targets'
    // hashes alone, so a rare false "yes" only costs the careful way.
    bool mayClash();
    void prepare();
    bool refused(const QString &szName, bool blDir, const QString &szFolder, const QString &szNewName);
    void moveTo(const QString &szPath, const QString &szTarget);

    // Paths in one flat table of a fixed size (open addressing): a table node per
    // path, made and freed at every change of the rules, cost more than the rest.
    class CPathSet
    {
    public:
        explicit CPathSet(int nMost);
        bool contains(const QString &szPath) const { return m_slots.at(find(szPath)).state == Full; }
        void insert(const QString &szPath);
        void remove(const QString &szPath);

    private:
        enum EmState : quint8 { Empty, Full, Removed };
        struct Slot
        {
            QString path;
            EmState state = Empty;
        };
        // The slot holding szPath, else the empty slot that ends its probe.
        int find(const QString &szPath) const;

        QVector<Slot> m_slots;
        int m_mask = 0;
        int m_used = 0; // full and removed slots
    };

    EmSaveAsType m_mode;
    bool m_autoRename;
    int m_rows;
    bool m_prepared = false;
    bool m_allFree = false;
    // Kept until the first row, and put in m_taken only when some target may clash.
    QVector<QString> m_listed;
    // A folder's entries, or a piece of them.
    struct FolderEntries
    {
        QString folder;
        QList<CDirEntry> entries;
    };
    QVector<FolderEntries> m_folderEntries;
    int m_folderEntryCount = 0;
    QVector<quint64> m_listedHashes;
    QVector<quint64> m_targetHashes;
    QVector<quint64> m_foreignHashes; // of targets other than their own entry's path
    QString m_folder; // the folder of the last target, and its part of the hash
    quint64 m_folderHash = 0;
    QString m_listedFolder; // the same for the last listed entry, up to its name
    quint64 m_listedFolderHash = 0;
    CPathSet m_taken;
    CClashNumbers m_numbers;
    CNameLimits m_limits;
};
