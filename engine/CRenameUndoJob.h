#pragma once

#include "FileInfo.h"
#include "OperParamStore.h"

#include <QHash>
#include <QPair>
#include <QString>

struct COperatorJobContext;

// Undo of the last rename batch (business types 1 and 2), last entry first:
// renamed and moved entries go back to their old paths, copies are deleted.
// One result per entry goes to the record's result stack; the table is left
// to the window.
class CRenameUndoJob
{
public:
    explicit CRenameUndoJob(const COperatorJobContext &stContext);

    void run();

private:
    // Undoes one batch item; the key and result it reports.
    QPair<QString, UndoResult> undoItem(const FileInfo &stInfo);

    const COperatorJobContext &m_context;
    OperParam *m_rec = nullptr;
};
