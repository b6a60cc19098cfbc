#include "ClashForecast.h"

#include "OperatorTexts.h"
#include "WinError.h"

CClashForecast::CClashForecast(EmSaveAsType emMode, bool blAutoRename)
    : m_mode(emMode)
    , m_autoRename(blAutoRename)
{
}

void CClashForecast::addListed(const QString &szPath)
{
    m_taken.insert(szPath);
}

bool CClashForecast::refused(const QString &szPath, bool blDir, const QString &szFolder, const QString &szName)
{
    const int nSlash = szPath.lastIndexOf(QLatin1Char('/'));
    return newNameRefusal(m_limits, szFolder, szPath.mid(nSlash + 1), szName, blDir) != EmNameRefusal::None;
}

void CClashForecast::moveTo(const QString &szPath, const QString &szTarget)
{
    // A copy leaves its source where it is.
    if (m_mode != EmSaveAsType::Copy)
        m_taken.remove(szPath);
    m_taken.insert(szTarget);
}

CClashForecast::Outcome CClashForecast::row(const QString &szPath, bool blDir, const QString &szFolder,
                                            const QString &szNewName, const QString &szNewBase,
                                            const QString &szNewSuffix)
{
    // The steps of the run's row, in its order (CRenameJob).
    const QString szTarget = joinFolder(szFolder, szNewName);
    if (staysInPlace(m_mode, szPath, szTarget)) {
        m_numbers.noteTaken(szTarget);
        return {};
    }
    if (refused(szPath, blDir, szFolder, szNewName))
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
    if (!refused(szPath, blDir, szFolder, stFree.name)) {
        moveTo(szPath, stFree.path);
        m_numbers.noteGiven(szTarget, stFree);
    }
    return {EmOutcome::Renumbered, stFree.name, QString()};
}
