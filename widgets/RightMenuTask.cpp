/*
 * Turns command lines into tasks, and lists of paths into list files and back. A start sends its
 * arguments through handOverArguments, takeOutUnreadablePaths then drops the paths the locale
 * cannot give back, and tasksOfArguments sorts what is left into tasks with the help of
 * parseRightMenuArgument. The middle step pairs entries with argv by index, so nothing may add or
 * remove entries before it. The kept start arguments are one list shared by the whole process.
 */
#include "RightMenuTask.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace {
const QString kRightMenuPrefix = QStringLiteral("-rightmenu");

QStringList s_stStartArguments;
}

// With "-rightmenu!cmd+1!filelist+a.txt" the text after the prefix has "!" at 0, "+" at 4 and the
// next "!" at 6, which gives cmd = 1; the second round reads filelist = a.txt up to the end.
// Without the prefix stTask is left untouched.
bool parseRightMenuArgument(const QString &szArgument, CRightMenuTask &stTask)
{
    if (!szArgument.startsWith(kRightMenuPrefix))
        return false;
    const QString szText = szArgument.mid(kRightMenuPrefix.size());
    int nPos = 0;
    for (;;) {
        const int nBang = szText.indexOf(QLatin1Char('!'), nPos);
        if (nBang < 0)
            break;
        nPos = nBang + 1;
        const int nPlus = szText.indexOf(QLatin1Char('+'), nPos);
        if (nPlus < 0)
            continue;
        // A key may hold a "!" and a value a "+": "!a!b+c+d" gives the key "a!b" and the value
        // "c+d".
        const QString szKey = szText.mid(nPos, nPlus - nPos);
        nPos = nPlus + 1;
        const int nNext = szText.indexOf(QLatin1Char('!'), nPos);
        const QString szValue = nNext < 0 ? szText.mid(nPos) : szText.mid(nPos, nNext - nPos);
        // Stays on the "!" itself, so that the next round finds it as the start of its item.
        if (nNext >= 0)
            nPos = nNext;
        stTask.stItems.insert(szKey, szValue);
        if (nNext < 0)
            break;
    }
    return true;
}

QStringList decodeRightMenuList(const QByteArray &stContent)
{
    QList<QByteArray> stLines = stContent.split('\n');
    // A last line end closes the last line; it does not begin another one.
    if (!stLines.isEmpty() && stLines.last().isEmpty())
        stLines.removeLast();
    QStringList stPaths;
    for (const QByteArray &stLine : stLines) {
        const QByteArray stBytes = QByteArray::fromBase64(stLine);
        // Half a unit at the end, from an odd number of bytes, is dropped.
        const int nUnits = stBytes.size() / 2;
        QString szPath;
        szPath.reserve(nUnits);
        for (int i = 0; i < nUnits; ++i) {
            // Low byte first: 0x2D 0x4E gives 0x4E2D. Without uchar, a byte from 0x80 up could be
            // negative and set the high bits as well.
            const ushort nUnit = ushort(uchar(stBytes[2 * i]) | (uchar(stBytes[2 * i + 1]) << 8));
            if (nUnit == 0)
                break;
            szPath.append(QChar(nUnit));
        }
        stPaths << szPath;
    }
    return stPaths;
}

QByteArray encodeRightMenuList(const QStringList &stPaths)
{
    QByteArray stContent;
    for (const QString &szPath : stPaths) {
        QByteArray stUnits;
        // The closing NUL is written too: "A" becomes the bytes 41 00 00 00 and the line
        // "QQAAAA==", an empty path the line "AAA=".
        for (const QChar ch : szPath + QChar(0)) {
            stUnits.append(char(ch.unicode() & 0xff));
            stUnits.append(char(ch.unicode() >> 8));
        }
        stContent += stUnits.toBase64() + '\n';
    }
    return stContent;
}

QString rightMenuListTemplate()
{
    return QStringLiteral("rightmenu-XXXXXX.txt");
}

bool isRightMenuListName(const QString &szName)
{
    // \A and \z hold the pattern to the whole name; "$" would also accept a line end after ".txt".
    static const QRegularExpression kName(QStringLiteral("\\Arightmenu-[A-Za-z0-9]{6}\\.txt\\z"));
    return kName.match(szName).hasMatch();
}

// nNotTaken is added to, not reset, so the caller sets its start value.
QList<CRightMenuTask> tasksOfArguments(const QStringList &stArguments, int &nNotTaken)
{
    QList<CRightMenuTask> stTasks;
    // An index rather than a pointer, since appending to stTasks may move its elements.
    int nPathTask = -1;
    for (int i = 0; i < stArguments.size(); ++i) {
        const QString &szArgument = stArguments[i];
        CRightMenuTask stTask;
        if (parseRightMenuArgument(szArgument, stTask)) {
            stTasks << stTask;
        } else if (i == 0) {
            // The program itself.
        } else if (QDir::isAbsolutePath(szArgument)) {
            if (nPathTask < 0) {
                nPathTask = stTasks.size();
                stTasks << CRightMenuTask{0, {}, {}};
            }
            stTasks[nPathTask].stPaths << szArgument;
        } else {
            ++nNotTaken;
        }
    }
    return stTasks;
}

QStringList handOverArguments(const QStringList &stArguments, const QString &szCurrentDir)
{
    QStringList stHanded;
    for (int i = 0; i < stArguments.size(); ++i) {
        const QString &szArgument = stArguments[i];
        // Each argument gives exactly one entry, which keeps the indices those of stArguments. An
        // empty one stays empty, as absoluteFilePath would turn it into the current folder.
        if (i == 0 || szArgument.startsWith(QLatin1Char('-')) || szArgument.isEmpty()) {
            stHanded << szArgument;
            continue;
        }
        // A file name may hold a colon: only "file:" makes an address.
        const bool blAddress = szArgument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
        const QString szPath = blAddress ? QUrl(szArgument).toLocalFile() : szArgument;
        stHanded << (szPath.isEmpty() ? szArgument : QDir::cleanPath(QDir(szCurrentDir).absoluteFilePath(szPath)));
    }
    return stHanded;
}

int takeOutUnreadablePaths(QStringList &stHanded, int argc, char **argv)
{
    int nTaken = 0;
    // From the back, so that a removal does not shift the entries still to be compared with argv.
    for (int i = qMin(argc, stHanded.size()) - 1; i > 0; --i) {
        const QByteArray szBytes(argv[i]);
        // Options and addresses are taken as text; a path is the bytes it names.
        if (szBytes.isEmpty() || szBytes.startsWith('-') || qstrnicmp(szBytes.constData(), "file:", 5) == 0)
            continue;
        if (QFile::encodeName(QFile::decodeName(szBytes)) != szBytes) {
            stHanded.removeAt(i);
            ++nTaken;
        }
    }
    return nTaken;
}

void keepStartArguments(const QStringList &stArguments)
{
    s_stStartArguments = stArguments;
}

QStringList startArguments()
{
    // An empty list counts as none kept.
    return s_stStartArguments.isEmpty() ? QCoreApplication::arguments() : s_stStartArguments;
}
