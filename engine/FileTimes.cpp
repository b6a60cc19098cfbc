#include "FileTimes.h"

#include "FileInfo.h"
#include "FileSystem.h"
#include "IFileSystem.h"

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
                 const QDateTime &dtLastAccess)
{
    return fileSystem().setFileTimes(szPath, localWholeSeconds(dtCreation), localWholeSeconds(dtLastWrite),
                                     localWholeSeconds(dtLastAccess), CSubMillis());
}

int restoreFileTimes(const QString &szPath, const FileInfo &stWas)
{
    // Times read from the disk name their moment exactly: no rounding, no fields.
    return fileSystem().setFileTimes(szPath, QDateTime(), stWas.lastModified, stWas.lastRead, stWas.subMillis,
                                     stWas.madeEntry);
}
