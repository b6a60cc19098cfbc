#pragma once

#include "FileTimes.h"
#include "OperParamStore.h"

#include <QPair>

struct COperatorJobContext;

// Restores the times that the last time-change run replaced (business types
// 3 and 4), last entry first, writing back the last-write and last-access
// times of each entry exactly, and only while it is the entry the run changed.
// One result per entry goes to the record's result stack.
class CFileTimeUndoJob
{
public:
    explicit CFileTimeUndoJob(const COperatorJobContext &stContext);

    void run();

private:
    // Restores one batch item; the key and result it reports.
    QPair<QString, UndoResult> restoreItem(const FileInfo &stInfo);

    const COperatorJobContext &m_context;
    OperParam *m_rec = nullptr;
    CTimesRenewals m_renewals;
};
