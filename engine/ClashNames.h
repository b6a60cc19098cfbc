#pragma once

#include "FileNames.h"

#include <QHash>
#include <QString>
#include <functional>

// The one way a taken target is renumbered: rename, export and creation all
// turn "name.ext" into "name(n).ext".

// "base(n)", joined rather than formatted, so that "%" and digits in a name stay.
QString numberedBaseName(const QString &szBase, qint64 nNumber);
// szBase, then "." and szSuffix when there is a suffix.
QString joinSuffix(const QString &szBase, const QString &szSuffix);
// szFolder, one "/" unless it ends in one, then szName.
QString joinFolder(const QString &szFolder, const QString &szName);

// What a probe says of a candidate path: free, taken, or a failure that ends the search.
enum class EmPathProbe { Free, Taken, Failed };

// Free when nothing is at the path, links not followed (a dangling link takes it too).
EmPathProbe probeExisting(const QString &szPath);

// A renumbered target.
struct NumberedTarget
{
    qint64 number = 0; // 0: none was found
    QString baseName;  // "base(n)"
    QString name;      // with the suffix
    QString path;      // the folder and the name

    bool found() const { return number != 0; }
};

// The first numbered target, n = nFirst, nFirst + 1, ..., that fnProbe finds free.
// Nothing found when the probe fails, or after a million taken names (a folder that
// refuses every name must not hold a job forever).
NumberedTarget findNumberedTarget(const QString &szFolder, const QString &szBase, const QString &szSuffix,
                                  qint64 nFirst,
                                  const std::function<EmPathProbe(const QString &)> &fnProbe = probeExisting);

// The numbers a run has given to clashing targets: a later clash on the same
// target numbers on after the last one given, rather than probing from "(1)"
// again. A target taken under its own name starts over.
class CClashNumbers
{
public:
    // The free numbered target for a clash on the path szClashing (findNumberedTarget).
    NumberedTarget next(const QString &szClashing, const QString &szFolder, const QString &szBase,
                        const QString &szSuffix,
                        const std::function<EmPathProbe(const QString &)> &fnProbe = probeExisting) const;
    // szClashing was given stTarget's number.
    void noteGiven(const QString &szClashing, const NumberedTarget &stTarget) { m_last.insert(szClashing, stTarget.number); }
    // szTarget was taken under its own name.
    void noteTaken(const QString &szTarget) { m_last.remove(szTarget); }
    void clear() { m_last.clear(); }

private:
    QHash<QString, qint64> m_last;
};
