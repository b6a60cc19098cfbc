#pragma once

#include "CFileRowBatch.h"
#include "NextRunRows.h"

#include <QSet>
#include <QString>
#include <QVector>

#include <memory>

class CClashForecast;
class CFileTable;
class IDirStream;

// The work of NextRunRows::show() in steps of rows (CRowSteps), so that a
// table of 100,000 rows keeps the window's event loop turning: the listed rows
// are read, then every row's target is fed to the clash forecast (its cells
// read on the way), then each row's cells are foreseen in view order and
// written. Between two steps nothing may change the table's rows or record
// (the window stays locked until the last step, as after a run).
//
// A folder the forecast lists (the output folder, each folder of a rename in
// place) is read in pieces too, an entry counted as a row, before any further
// row: one open listing read a step at a time (IDirStream) rather than on a
// worker, so that no step waits on another thread, nor polls it, and the
// listing shares nothing across threads; a folder of 100,000 entries takes a
// hundred steps, as a table of as many rows does.
class CNextRunSteps
{
public:
    CNextRunSteps(const CFileTable &stTable, NextRunRows::EmChange emChange);
    ~CNextRunSteps();

    // Each listed row with an entry and a new-name cell is named by fnName on
    // the way to the forecast, in view order (the preview of new names).
    void nameRows(NextRunRows::NameRow fnName) { m_name = std::move(fnName); }

    // About nRows rows' worth of what is left, under the record's lock, its
    // writes applied to the table; true once every row is shown.
    bool step(int nRows);
    // Every step left, with the record already locked by the caller; the
    // writes are kept for takeWrites().
    void finishLocked();
    CFileRowBatch takeWrites();

private:
    enum class EmPhase { ReadRows, AddTargets, Foresee, Done };

    void readRows(int nTo);
    // Up to nTo, or up to a row whose folder is to be listed, its listing
    // begun; the row it stopped before.
    int addTargets(int nTo);
    // The entries of szFolder to come before any further row, in pieces.
    void beginListing(const QString &szFolder);
    // Up to nEntries more of them for the forecast; the entries read.
    int listPiece(int nEntries);
    void foresee(int nTo);
    // The listing under way, else the current phase, up to nRows rows (or
    // entries) further; gives the rows (or entries) done.
    int advance(int nRows);
    const QString &folderOf(const FileInfo &stInfo) const;
    // Whether the forecast still lacks the entries of szFolder, the folder of a
    // rename in place: the user's own files there are targets taken too. Each
    // folder is listed once per forecast.
    bool isUnlisted(const QString &szFolder);

    const CFileTable &m_table;
    NextRunRows::EmChange m_change;
    EmPhase m_phase;
    int m_next = 0;
    QVector<NextRunRows::Row> m_rows;
    NextRunRows::NameRow m_name;
    // A row with cells to show, and what they hold now.
    struct Shown
    {
        int row = 0;     // its index in m_rows
        QString name;    // the new name shown
        QString nextRun; // what the status cell says of the next run
        int status = 0;
        bool runShown = false; // the name the run just gave the row (or tried) stands beside its outcome
        bool sameName = false; // the name shown is the entry's new name
    };
    QVector<Shown> m_shown;
    std::unique_ptr<CClashForecast> m_forecast;
    QString m_output;
    QSet<QString> m_listedFolders;
    std::unique_ptr<IDirStream> m_listing; // of m_listingFolder, read until its end
    QString m_listingFolder;
    QString m_lastFolder; // of the last row asked about
    CFileRowBatch m_writes;
};
