#include "ClashForecast.h"

#include "OperatorTexts.h"
#include "WinError.h"

CClashForecast::CPathSet::CPathSet(int nMost)
{
    int nSize = 64;
    while (nSize < 2 * nMost && nSize < (1 << 29))
        nSize *= 2;
    m_slots.resize(nSize);
    m_mask = nSize - 1;
}

int CClashForecast::CPathSet::find(const QString &szPath) const
{
    int nFirstRemoved = -1;
    for (int i = int(qHash(szPath)) & m_mask;; i = (i + 1) & m_mask) {
        const Slot &stSlot = m_slots.at(i);
        if (stSlot.state == Empty)
            return nFirstRemoved >= 0 ? nFirstRemoved : i;
        if (stSlot.state == Removed) {
            if (nFirstRemoved < 0)
                nFirstRemoved = i;
        } else if (stSlot.path == szPath) {
            return i;
        }
    }
}

void CClashForecast::CPathSet::insert(const QString &szPath)
{
    const int nAt = find(szPath);
    Slot &stSlot = m_slots[nAt];
    if (stSlot.state == Full)
        return;
    if (stSlot.state == Empty && ++m_used > m_slots.size() / 2) {
        // Past half full (removed slots count): made again twice as large.
        QVector<Slot> stOld;
        stOld.swap(m_slots);
        m_slots.resize(stOld.size() * 2);
        m_mask = m_slots.size() - 1;
        m_used = 0;
        for (const Slot &stKept : qAsConst(stOld))
            if (stKept.state == Full)
                insert(stKept.path);
        insert(szPath);
        return;
    }
    stSlot.path = szPath;
    stSlot.state = Full;
}

void CClashForecast::CPathSet::remove(const QString &szPath)
{
    Slot &stSlot = m_slots[find(szPath)];
    if (stSlot.state != Full)
        return;
    stSlot.path = QString();
    stSlot.state = Removed;
}

CClashForecast::CClashForecast(EmSaveAsType emMode, bool blAutoRename, int nRows)
    : m_mode(emMode)
    , m_autoRename(blAutoRename)
    // Each listed path, and each target an entry goes to.
    , m_taken(2 * nRows)
{
}

void CClashForecast::addListed(const QString &szPath)
{
    m_taken.insert(szPath);
}

bool CClashForecast::refused(const QString &szName, bool blDir, const QString &szFolder, const QString &szNewName)
{
    return newNameRefusal(m_limits, szFolder, szName, szNewName, blDir) != EmNameRefusal::None;
}

void CClashForecast::moveTo(const QString &szPath, const QString &szTarget)
{
    // A copy leaves its source where it is.
    if (m_mode != EmSaveAsType::Copy)
        m_taken.remove(szPath);
    m_taken.insert(szTarget);
}

CClashForecast::Outcome CClashForecast::row(const QString &szPath, const QString &szName, bool blDir,
                                            const QString &szFolder, const QString &szNewName,
                                            const QString &szNewBase, const QString &szNewSuffix)
{
    // The steps of the run's row, in its order (CRenameJob).
    const QString szTarget = joinFolder(szFolder, szNewName);
    if (staysInPlace(m_mode, szPath, szTarget)) {
        m_numbers.noteTaken(szTarget);
        return {};
    }
    if (refused(szName, blDir, szFolder, szNewName))
        return {};
    if (!m_taken.contains(szTarget)) {
        moveTo(szPath, szTarget);
        m_numbers.noteTaken(szTarget);
        return {};
    }
    if (!m_autoRename)
        return {EmOutcome::Taken, QString(), operatorErrorText(WinError::AlreadyExists, TextSetRename)};
    const NumberedTarget stFree =
        m_numbers.next(szTarget, szFolder, szNewBase, szNewSuffix, [&](const QString &szCandidate) {
            const bool blOwn = staysInPlace(m_mode, szPath, szCandidate);
            return !blOwn && m_taken.contains(szCandidate) ? EmPathProbe::Taken : EmPathProbe::Free;
        });
    if (!stFree.found())
        return {EmOutcome::Taken, QString(), operatorErrorText(WinError::AlreadyExists, TextSetClashRetry)};
    if (staysInPlace(m_mode, szPath, stFree.path))
        return {EmOutcome::Renumbered, stFree.name, QString()};
    // A numbered name the run refuses leaves the entry where it is; the preview
    // tells that refusal from the name it shows.
    if (!refused(szName, blDir, szFolder, stFree.name)) {
        moveTo(szPath, stFree.path);
        m_numbers.noteGiven(szTarget, stFree);
    }
    return {EmOutcome::Renumbered, stFree.name, QString()};
}
