#pragma once

#include "ClashNames.h"
#include "NameLimits.h"
#include "RuleCodes.h"

#include <QSet>
#include <QString>

// What the next rename run will meet at each row's target, foreseen for the
// preview. The rows go through in view order, as the run takes them: a target
// is taken while a listed entry is still there or an earlier row has gone to
// it, and free once its entry has moved away. A clash is numbered by the run's
// own numbering (CClashNumbers). Only the listed entries are known: the disk is
// not asked, which would cost a look-up per row on every change of the rules.
class CClashForecast
{
public:
    enum class EmOutcome {
        Free,       // the target is free, the entry stays where it is, or its name is refused
        Taken,      // the run fails the row: its target is taken (text)
        Renumbered, // the run gives the row a numbered name (name)
    };
    struct Outcome
    {
        EmOutcome outcome = EmOutcome::Free;
        QString name; // Renumbered: the numbered name
        QString text; // Taken: the run's text of the row
    };

    CClashForecast(EmSaveAsType emMode, bool blAutoRename);

    // Every listed entry before the first row: its path is taken until its row moves it.
    void addListed(const QString &szPath);
    // The next row in view order: the entry at szPath, a folder when blDir, given
    // szNewName (base szNewBase and extension szNewSuffix) in szFolder.
    Outcome row(const QString &szPath, bool blDir, const QString &szFolder, const QString &szNewName,
                const QString &szNewBase, const QString &szNewSuffix);

private:
    bool refused(const QString &szPath, bool blDir, const QString &szFolder, const QString &szName);
    void moveTo(const QString &szPath, const QString &szTarget);

    EmSaveAsType m_mode;
    bool m_autoRename;
    QSet<QString> m_taken;
    CClashNumbers m_numbers;
    CNameLimits m_limits;
};
