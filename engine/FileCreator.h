#pragma once

#include "CHeldFolder.h"
#include "CQWorkerObject.h"
#include "ClashNames.h"
#include "EntryId.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

class CNameLimits;

// What became of one creation row.
struct CFileCreatorRow
{
    QString name;     // the name made, or to be made
    QString baseName; // its base name
    QString path;     // its path
    QString failure;  // empty when the entry was made
    bool renumbered = false; // made under a clash number instead of the row's name
    bool taken = false;      // failed: its name is taken in the folder
    bool made() const { return failure.isEmpty(); }
};

// Creates the files and folders of the creation table, on its own thread.
class FileCreator : public CQWorkerObject
{
    Q_OBJECT

public:
    FileCreator();
    ~FileCreator() override;

    int processedCount() const { return counter(m_processedCount); }
    int totalCount() const { return counter(m_totalCount); }
    int failedCount() const { return counter(m_failedCount); }
    // Of the failed rows, those whose name was taken in the folder.
    int takenCount() const { return counter(m_takenCount); }

    // Whether a run makes a row whose target is taken under a numbered name
    // (the custom setting with automatic renumbering) rather than failing it.
    static bool numbersClashes(const CJobSettings &stSettings);

signals:
    void sig_create();
    void createFinished(QString szDstDir);

private slots:
    void createImpl();

public slots:
    // Creates the rows of stTable as they are now.
    void create(CFileTable &stTable);
    void disableOperation();
    void enableOperation();

private:
    // One row: checks the name (against the run's limits), numbers a clashing target
    // when allowed, makes the folder, empty file or template copy exclusively.
    CFileCreatorRow createRow(const QVector<QVariant> &stValues, const QString &szDir, const QString &szTemplate,
                              const QString &szExt, bool blNumbering, CNameLimits &stLimits);

    // The folder szPath's entry is made in, held, reached by name from the held
    // output folder level by level (each a folder itself, never a link; where
    // blMakeLevels, a missing one made as the output folder's are), and the
    // entry's name in it: 0, the code, or kOutsideTheFolder where szPath does not
    // lie below the output folder (nothing is made by a path whose folder was
    // not had and held).
    int heldParentOf(const QString &szPath, bool blMakeLevels, CHeldFolder &stParent, QString &szName) const;
    static constexpr int kOutsideTheFolder = -1000;

    // Holds the template's folder and proves szTemplate there a regular file
    // itself (NotRegularFile otherwise), its identity kept for every copy: 0 or the code.
    int holdTemplate(const QString &szTemplate);

    // The length of the product sub-folder, or of a numbered other of it, that
    // szPath begins with, its separator included; 0 for none.
    int subFolderPrefix(const QString &szPath) const;

    // Of the run going on: a level of its folder that is someone else's (the
    // rows then fail naming it), empty for none; the product sub-folder under
    // its own name (clean), empty when the automatic sub-folder is off.
    QString m_refusedDir;
    QString m_subFolder;
    // Why the folder could not be had and held (0: it is); its rows then fail.
    int m_folderCode = 0;
    // The folder as checked, held while the run lasts: every entry goes in by
    // name through it. The template's folder, held the same way, and why not.
    CHeldFolder m_folderHeld;
    CHeldFolder m_templateHeld;
    CEntryId m_templateId;
    int m_templateCode = 0;
    std::atomic<int> m_processedCount{0};
    std::atomic<int> m_totalCount{0};
    std::atomic<int> m_failedCount{0};
    std::atomic<int> m_takenCount{0};
    // Clashing target path -> last clash number used.
    CClashNumbers m_clashNumbers;
};
