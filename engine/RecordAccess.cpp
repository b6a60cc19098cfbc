#include "RecordAccess.h"

#include "COperatorJobContext.h"

bool findListed(OperParam &stRec, const QString &szPath, FileInfo &stInfo)
{
    const CRecordLock locker(stRec);
    const auto it = stRec.files.constFind(szPath);
    if (it == stRec.files.constEnd())
        return false;
    stInfo = *it;
    return true;
}

bool isListed(OperParam &stRec, const QString &szPath)
{
    const CRecordLock locker(stRec);
    return stRec.files.contains(szPath);
}

void storeListed(OperParam &stRec, const QString &szPath, FileInfo stInfo, const QString &szOldKey)
{
    const CRecordLock locker(stRec);
    // take() rather than remove(), which also compares the next entry's key, or
    // erase(), which finds the next entry: one cold read less per renamed entry.
    if (!szOldKey.isNull())
        stRec.files.take(szOldKey);
    stRec.files[szPath] = std::move(stInfo); // QHash::insert would copy it
}

void runUndoBatch(OperParam &stRec, const COperatorJobContext &stContext,
                  const std::function<QPair<QString, UndoResult>(const FileInfo &)> &fnUndoItem)
{
    QList<FileInfo> stBatch;
    {
        const CRecordLock locker(stRec);
        if (stRec.undoStack.isEmpty())
            return;
        stBatch = stRec.undoStack.top();
    }
    stContext.setTotal(stBatch.size());

    QHash<QString, UndoResult> stResults;
    stResults.reserve(stBatch.size());
    QList<int> stWaiting; // from the last item on
    int i = stBatch.size() - 1;
    for (; i >= 0 && stContext.keepGoing(); --i) {
        const QPair<QString, UndoResult> result = fnUndoItem(stBatch.at(i));
        stResults.insert(result.first, result.second);
        // Stopped in its midst, the item stays with those before it.
        if (result.second.stopped)
            break;
        if (result.second.waits)
            stWaiting.append(i);
    }

    QList<FileInfo> stLeft = stBatch.mid(0, i + 1);
    for (auto it = stWaiting.crbegin(); it != stWaiting.crend(); ++it)
        stLeft.append(stBatch.at(*it));
    const CRecordLock locker(stRec);
    if (stLeft.isEmpty())
        stRec.undoStack.pop();
    else
        stRec.undoStack.top() = stLeft;
    if (!stResults.isEmpty())
        stRec.undoResults.push(stResults);
}

namespace {

// The disk by its UUID where known, as the identity compares it: a stick plugged
// in again keeps it, not its device number.
QPair<quint64, QPair<quint64, qint64>> renewalKey(const CEntryId &stId)
{
    return {stId.volume != 0 ? stId.volume : stId.device, {stId.inode, stId.birthNs}};
}

} // namespace

void CMadeEntryRenewals::note(const CEntryId &stWas, const CEntryId &stNow)
{
    if (stWas.isNull())
        return;
    const auto stKey = renewalKey(stWas);
    for (auto it = m_renewals.constFind(stKey); it != m_renewals.constEnd() && it.key() == stKey; ++it) {
        if (it->first.sameNumbers(stWas))
            return;
    }
    m_renewals.insert(stKey, {stWas, stNow});
}

void CMadeEntryRenewals::apply(OperParam &stRec) const
{
    if (m_renewals.isEmpty())
        return;
    const CRecordLock locker(stRec);
    for (QList<FileInfo> &stBatch : stRec.undoStack) {
        for (FileInfo &stItem : stBatch) {
            const auto stKey = renewalKey(stItem.madeEntry);
            for (auto it = m_renewals.constFind(stKey); it != m_renewals.constEnd() && it.key() == stKey; ++it) {
                if (it->first.sameNumbers(stItem.madeEntry)) {
                    stItem.madeEntry = it->second;
                    break;
                }
            }
        }
    }
}

void pushUndoBatch(OperParam &stRec, const QList<FileInfo> &stBatch)
{
    if (stBatch.isEmpty())
        return;
    const CRecordLock locker(stRec);
    stRec.undoStack.push(stBatch);
}
