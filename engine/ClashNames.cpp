/*
 * Turns a taken target into a numbered one by trying numbers in turn until a probe finds a free
 * path. CClashNumbers::next picks the starting number from what was last noted for the clashing
 * path; findNumberedTarget builds and probes each candidate. Nothing is created here, so a path
 * found free is not reserved.
 */
#include "ClashNames.h"

#include "platform/filesystem/FileSystem.h"
#include "platform/filesystem/IFileSystem.h"

QString numberedBaseName(const QString &szBase, qint64 nNumber)
{
    return szBase + QLatin1Char('(') + QString::number(nNumber) + QLatin1Char(')');
}

QString joinSuffix(const QString &szBase, const QString &szSuffix)
{
    return szSuffix.isEmpty() ? szBase : szBase + QLatin1Char('.') + szSuffix;
}

QString joinFolder(const QString &szFolder, const QString &szName)
{
    // One allocation: the preview joins a path for every row at every change of the rules.
    const bool blSlash = !szFolder.endsWith(QLatin1Char('/'));
    QString szPath;
    szPath.reserve(szFolder.size() + int(blSlash) + szName.size());
    szPath += szFolder;
    if (blSlash)
        szPath += QLatin1Char('/');
    szPath += szName;
    return szPath;
}

EmPathProbe probeExisting(const QString &szPath)
{
    EmEntryKind emKind = EmEntryKind::None;
    fileSystem().entryKind(szPath, emKind);
    return emKind == EmEntryKind::None ? EmPathProbe::Free : EmPathProbe::Taken;
}

NumberedTarget findNumberedTarget(const QString &szFolder, const QString &szBase, const QString &szSuffix,
                                  qint64 nFirst, const std::function<EmPathProbe(const QString &)> &fnProbe)
{
    constexpr qint64 kMaxTries = 1000000;
    NumberedTarget stTarget;
    for (qint64 nTry = 0, n = nFirst; nTry < kMaxTries; ++nTry, ++n) {
        stTarget.baseName = numberedBaseName(szBase, n);
        stTarget.name = joinSuffix(stTarget.baseName, szSuffix);
        stTarget.path = joinFolder(szFolder, stTarget.name);
        const EmPathProbe emProbe = fnProbe(stTarget.path);
        if (emProbe == EmPathProbe::Free) {
            // Set only on success: found() reads 0 as nothing found, so the tried numbers must not
            // include 0.
            stTarget.number = n;
            return stTarget;
        }
        if (emProbe == EmPathProbe::Failed)
            break;
    }
    // A fresh value, as stTarget still holds the names of the last refused candidate.
    return NumberedTarget();
}

NumberedTarget CClashNumbers::next(const QString &szClashing, const QString &szFolder, const QString &szBase,
                                   const QString &szSuffix,
                                   const std::function<EmPathProbe(const QString &)> &fnProbe) const
{
    const auto it = m_last.constFind(szClashing);
    // After 4 was noted for this path the search starts at 5; with nothing noted, at 1. The map is
    // only read here: the caller records the number with noteGiven.
    return findNumberedTarget(szFolder, szBase, szSuffix, it != m_last.constEnd() ? *it + 1 : 1, fnProbe);
}
