#pragma once

#include "CFileTableSnapshot.h"
#include "FileInfo.h"
#include "FileTimes.h"
#include "FolderTree.h"

#include <QDateTime>
#include <QList>
#include <QVector>

struct COperatorJobContext;
struct TimeAttrOperParam;

// One time-change run over the rows of a file table (business types 3 and
// 4): each row gets the time typed into its cell for this run, or else the
// chosen option's time; the times replaced form one undo batch.
class CFileTimeJob
{
public:
    explicit CFileTimeJob(const COperatorJobContext &stContext);

    void run();

    // Cells the run reads of every row: the path and, of both time cells, the
    // typed time and its edit stamp.
    static QVector<CFileCellKey> rowKeys();

private:
    void runRow(int nViewRow);
    // The time a row gets in column nColumn: the typed one when the cell was
    // edited since the previous run, else the option's time when chosen.
    QDateTime timeFor(int nViewRow, int nColumn, int nStamp, bool blOption, const QDateTime &dtOption) const;

    const COperatorJobContext &m_context;
    TimeAttrOperParam *m_rec = nullptr;
    int m_statusColumn = -1;
    quint32 m_runId = 0;
    TimeAttrs m_timeFlags;
    int m_createdStamp = 0;
    int m_modifiedStamp = 0;
    QDateTime m_createdTime;
    QDateTime m_modifiedTime;
    QDateTime m_accessedTime;
    QList<FileInfo> m_batch;
    CUndecodablePaths m_undecodable;
    CTimesRenewals m_renewals;
};
