#include "FileUtils.h"

#include "FileSystem.h"
#include "IFileSystem.h"
#include "Network.h"
#include "ShellIcons.h"
#include "WinError.h"

#include <QDir>
#include <QRandomGenerator64>
#include <QRegularExpression>
#include <QStringList>

QString replaceLineBreaks(const QString &szText)
{
    static const QRegularExpression re(QStringLiteral("(\\r?\\n)"));
    QString szResult = szText;
    return szResult.replace(re, QStringLiteral(" "));
}

int randomBounded(int nLowest, int nHighest)
{
    if (nHighest <= nLowest)
        return nLowest;
    // The span may exceed INT_MAX (e.g. INT_MIN..INT_MAX), so draw it unsigned.
    const quint32 nSpan = quint32(qint64(nHighest) - qint64(nLowest));
    return int(qint64(nLowest) + qint64(QRandomGenerator64::global()->bounded(nSpan)));
}

int randomBounded(int nHighest)
{
    return randomBounded(0, nHighest);
}

QString randomString(int nLength, bool blDigits)
{
    QString szResult;
    if (nLength <= 0)
        return szResult;
    szResult.reserve(nLength);
    while (szResult.size() < nLength) {
        switch (randomBounded(3)) {
        case 0:
            szResult.append(QChar('A' + randomBounded(26)));
            break;
        case 1:
            szResult.append(QChar('a' + randomBounded(26)));
            break;
        default:
            if (blDigits)
                szResult.append(QChar('0' + randomBounded(10)));
            break;
        }
    }
    return szResult;
}

static const QStringList &reservedDeviceNames()
{
    static const QStringList stNames = [] {
        QStringList stList{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                           QStringLiteral("NUL")};
        for (int i = 0; i <= 9; ++i) {
            stList << QStringLiteral("COM%1").arg(i) << QStringLiteral("LPT%1").arg(i);
        }
        return stList;
    }();
    return stNames;
}

bool isValidFileName(const QString &szName, bool blCheckReserved, bool blCheckTrailingBlank,
                     bool blCheckLength)
{
    if (szName.isEmpty())
        return false;
    const QString szUpper = szName.toUpper();
    for (const QChar ch : szUpper) {
        // NUL is refused too: no file system takes it inside a name.
        if (ch.unicode() < 32)
            return false;
        switch (ch.unicode()) {
        case '/': case '\\': case '<': case '>': case ':':
        case '"': case '|': case '?': case '*':
            return false;
        default:
            break;
        }
    }
    if (blCheckReserved && reservedDeviceNames().contains(szUpper))
        return false;
    if (blCheckTrailingBlank && szUpper.endsWith(QLatin1Char(' ')))
        return false;
    if (blCheckLength && szName.size() > 260)
        return false;
    return true;
}

bool isPlainFileName(const QString &szName)
{
    if (!isValidFileName(szName, true, false, true))
        return false;
    for (const QChar ch : szName) {
        if (ch != QLatin1Char('.'))
            return true;
    }
    return false;
}

static void appendDirEntries(const QString &szPath, bool blFiles, bool blFolders, bool blRecursive,
                             QList<QFileInfo> &stOut)
{
    // One read of the folder serves both the entries and the sub-folders to enter.
    // Without QDir::System, pipes, sockets, devices and dangling links stay out.
    const QFileInfoList stAll =
        QDir(szPath).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    QFileInfoList stSubDirs;
    for (const QFileInfo &stEntry : stAll) {
        const bool blDir = stEntry.isDir();
        if (blFiles ? !blDir : !blFolders || blDir)
            stOut.append(stEntry);
        // A link to a folder is never entered: no cycles, no walk out of the tree.
        if (blRecursive && blDir && !stEntry.isSymLink())
            stSubDirs.append(stEntry);
    }
    for (const QFileInfo &stSub : qAsConst(stSubDirs))
        appendDirEntries(stSub.absoluteFilePath(), blFiles, blFolders, blRecursive, stOut);
}

QList<QFileInfo> listDirEntries(const QString &szPath, bool blFiles, bool blFolders,
                                bool blRecursive)
{
    QList<QFileInfo> stResult;
    const QFileInfo stRoot(szPath);
    if (!stRoot.isDir() || (blFiles && blFolders))
        return stResult;
    appendDirEntries(stRoot.absoluteFilePath(), blFiles, blFolders, blRecursive, stResult);
    return stResult;
}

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
                                     localWholeSeconds(dtLastAccess));
}

int deleteFileForce(const QString &szPath)
{
    IFileSystem &fs = fileSystem();
    const int nCode = fs.deleteFile(szPath);
    if (nCode != WinError::AccessDenied)
        return nCode;
    bool blWritable = true;
    if (fs.ownerWritable(szPath, blWritable) != WinError::Success || blWritable
        || fs.setOwnerWritable(szPath, true) != WinError::Success)
        return WinError::AccessDenied;
    const int nRetry = fs.deleteFile(szPath);
    // Still there: leave it read-only as it was found.
    if (nRetry != WinError::Success)
        fs.setOwnerWritable(szPath, false);
    return nRetry;
}

quint16 findFreeTcpPort()
{
    return freeLocalTcpPort();
}

QPixmap shell32Icon(int nId)
{
    return builtinShellIcon(nId);
}

QPixmap fileTypeIcon(const QString &szName)
{
    if (!szName.isEmpty()) {
        const QString szDotted = szName.startsWith(QLatin1Char('.')) ? szName : QLatin1Char('.') + szName;
        const QPixmap pm = shellFileIcon(szDotted);
        if (!pm.isNull())
            return pm;
    }
    // Kept until exit on purpose: a pixmap must not outlive the application object.
    static const QPixmap *s_lpFallback = new QPixmap(shell32Icon(1));
    return *s_lpFallback;
}

QPixmap folderIcon()
{
    const QPixmap pm = shellFolderIcon();
    return pm.isNull() ? shell32Icon(4) : pm;
}
