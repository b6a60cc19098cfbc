#include "FileNames.h"

#include <QRegularExpression>
#include <QStringList>

QString replaceLineBreaks(const QString &szText)
{
    static const QRegularExpression re(QStringLiteral("\\r?\\n|\\t"));
    QString szResult = szText;
    return szResult.replace(re, QStringLiteral(" "));
}

namespace {

constexpr int kLongestDeviceName = 4;
// The most UTF-16 units the upper-case form of one unit takes (U+0390 gives three).
constexpr int kMostUpperCaseUnits = 3;

const QStringList &reservedDeviceNames()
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

} // namespace

bool isValidFileName(const QString &szName, bool blCheckReserved, bool blCheckTrailingBlank,
                     bool blCheckLength)
{
    if (szName.isEmpty())
        return false;
    // The refused characters are ASCII and have no other case, so the name is
    // read as it is; only a name short enough to be a device name is upper-cased
    // for that check (upper-casing never shortens a name).
    for (int i = 0; i < szName.size(); ++i) {
        const QChar ch = szName.at(i);
        // NUL is refused too: no file system takes it inside a name.
        if (ch.unicode() < 32)
            return false;
        // Half of a UTF-16 pair has no UTF-8 form: written to disk it would turn
        // into another name ("a\uD800b" into "a?b").
        if (ch.isSurrogate()) {
            if (!ch.isHighSurrogate() || i + 1 == szName.size() || !szName.at(i + 1).isLowSurrogate())
                return false;
            ++i;
            continue;
        }
        switch (ch.unicode()) {
        case '/': case '\\': case '<': case '>': case ':':
        case '"': case '|': case '?': case '*':
            return false;
        default:
            break;
        }
    }
    if (blCheckReserved && szName.size() <= kLongestDeviceName && reservedDeviceNames().contains(szName.toUpper()))
        return false;
    if (blCheckTrailingBlank && szName.endsWith(QLatin1Char(' ')))
        return false;
    // The length is that of the upper-case form, which can be longer ("ß" is "SS"):
    // one unit never becomes more than three, so a short name is not converted.
    if (blCheckLength && szName.size() > kMaxPathUnits / kMostUpperCaseUnits
        && (szName.size() > kMaxPathUnits || szName.toUpper().size() > kMaxPathUnits))
        return false;
    return true;
}

bool isSafeNewName(const QString &szName)
{
    if (!isValidFileName(szName, true, false, false))
        return false;
    for (const QChar ch : szName) {
        if (ch != QLatin1Char('.'))
            return true;
    }
    return false;
}

bool emptiesBaseName(const QString &szOldName, const QString &szNewName, bool blDir)
{
    if (blDir || szNewName.lastIndexOf(QLatin1Char('.')) != 0)
        return szNewName.isEmpty();
    // Only an entry that has an extension behind a base ("a.txt"), or one yet to be
    // made, can be left with the extension alone: "a" given ".a" is hidden by its
    // new dot, and ".profile" keeps a name of its own kind.
    return szOldName.isEmpty() || szOldName.lastIndexOf(QLatin1Char('.')) > 0;
}

bool hidesEntry(const QString &szOldName, const QString &szNewName)
{
    const QLatin1Char dot('.');
    return szNewName.startsWith(dot) && !szOldName.startsWith(dot);
}
