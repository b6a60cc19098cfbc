#include "FileTimes.h"

#include "FileInfo.h"
#include "FileSystem.h"
#include "IFileSystem.h"
#include "OperParamStore.h"

// The fields of a time as local time, whole seconds; null stays null.
static QDateTime localWholeSeconds(const QDateTime &dt)
{
    const QDate stDate = dt.date();
    const QTime stTime = dt.time();
    if (!stDate.isValid() || !stTime.isValid())
        return QDateTime();
    const QTime stWhole(stTime.hour(), stTime.minute(), stTime.second());
    // A time that already is local (as read from the disk) keeps its own moment: in the
    // hour a clock change repeats, its fields alone could name the other one.
    const QDateTime stMoment = QDateTime::fromSecsSinceEpoch(dt.toSecsSinceEpoch(), Qt::LocalTime);
    if (stMoment.date() == stDate && stMoment.time() == stWhole)
        return stMoment;
    const QDateTime stLocal(stDate, stWhole, Qt::LocalTime);
    if (stLocal.isValid())
        return stLocal;
    // Fields that a clock change skipped make no valid local time; read them with the
    // offset in force before the change, so the time is still set rather than dropped.
    const QDateTime stAsUtc(stDate, stWhole, Qt::UTC);
    const int nOffset = stAsUtc.addDays(-1).toLocalTime().offsetFromUtc();
    return stAsUtc.addSecs(-nOffset).toLocalTime();
}

int setFileTimes(const QString &szPath, const QDateTime &dtCreation, const QDateTime &dtLastWrite,
                 const QDateTime &dtLastAccess, CTimesChange *lpChange)
{
    return fileSystem().setFileTimes(szPath, localWholeSeconds(dtCreation), localWholeSeconds(dtLastWrite),
                                     localWholeSeconds(dtLastAccess), CSubMillis(), CEntryId(), lpChange);
}

bool creationTimeSettable(const QDateTime &dtPresent, const QDateTime &dtWanted)
{
    return fileSystem().canSetCreationTime(dtPresent, localWholeSeconds(dtWanted));
}

int restoreFileTimes(const QString &szPath, const FileInfo &stWas, const CEntryId &stMade, CTimesChange *lpChange)
{
    // Times read from the disk name their moment exactly: no rounding, no fields.
    return fileSystem().setFileTimes(szPath, QDateTime(), stWas.lastModified, stWas.lastRead, stWas.subMillis,
                                     stMade, lpChange);
}

CTimesRenewals::Key CTimesRenewals::keyOf(const CEntryId &stId)
{
    return {{stId.device, stId.inode}, stId.changeNs};
}

void CTimesRenewals::note(const CTimesChange &stChange)
{
    // Only a change time that moved needs telling; without one nothing compares it.
    if (stChange.before.changeNs != 0 && !stChange.after.isNull() && stChange.after.changeNs != stChange.before.changeNs)
        m_changes.insert(keyOf(stChange.before), stChange);
}

CEntryId CTimesRenewals::renewed(const CEntryId &stMade) const
{
    // Followed from change to change: one entry changed by several rows or runs.
    CEntryId id = stMade;
    for (int n = 0; n < m_changes.size() && id.changeNs != 0; ++n) {
        const auto it = m_changes.constFind(keyOf(id));
        if (it == m_changes.constEnd() || !it->before.sameNumbers(id))
            break;
        id = it->after;
    }
    // The program's own changes leave the bytes: what they were written with still holds.
    id.bytes = stMade.bytes;
    return id;
}

void CTimesRenewals::renew(QList<FileInfo> &stItems) const
{
    if (m_changes.isEmpty())
        return;
    for (FileInfo &stItem : stItems) {
        if (stItem.madeEntry.changeNs != 0)
            stItem.madeEntry = renewed(stItem.madeEntry);
        if (stItem.madeInside.isEmpty())
            continue; // a walk that may write would give even an empty hash storage of its own
        for (CEntryId &stInside : stItem.madeInside) {
            if (stInside.changeNs != 0)
                stInside = renewed(stInside);
        }
    }
}

void CTimesRenewals::renewStack(OperParam &stRec) const
{
    if (m_changes.isEmpty())
        return;
    const CRecordLock locker(stRec);
    for (QList<FileInfo> &stBatch : stRec.undoStack)
        renew(stBatch);
}
