/*
 * Reads the kernel's mount table as raw lines, still escaped, and separately picks one such line
 * apart into its fields, keeping no state between calls.
 */
#include "MountLines.h"

#include <QFile>

namespace {

// The kernel escapes blanks, tabs, newlines and backslashes as octal.
QString unescapeOctal(const QString &szText)
{
    QString szOut;
    for (int i = 0; i < szText.size(); ++i) {
        if (szText.at(i) == QLatin1Char('\\') && i + 3 < szText.size()) {
            bool blOk = false;
            // For "\040" the digits give 32, a blank; skipping three here and one in the loop
            // passes the whole escape. Without three octal digits the backslash stays as it is.
            const int nCode = szText.mid(i + 1, 3).toInt(&blOk, 8);
            if (blOk) {
                szOut.append(QChar(nCode));
                i += 3;
                continue;
            }
        }
        szOut.append(szText.at(i));
    }
    return szOut;
}

} // namespace

namespace MountLines {

bool parse(const QString &szLine, CMountLine &stOut)
{
    // The number of optional fields before the dash varies, so the type is counted from the dash,
    // not from the line's start.
    const int nDash = szLine.indexOf(QLatin1String(" - "));
    if (nDash < 0)
        return false;
    const QStringList stHead = szLine.left(nDash).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList stTail = szLine.mid(nDash + 3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (stHead.size() < 6 || stTail.size() < 2)
        return false;
    stOut.device = stHead.at(2);
    // Unescaped only after the split, or a blank in the path would shift the later fields.
    stOut.mountPoint = unescapeOctal(stHead.at(4));
    stOut.options = stHead.at(5).split(QLatin1Char(','));
    stOut.fsType = stTail.at(0);
    return true;
}

QStringList current()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace MountLines
