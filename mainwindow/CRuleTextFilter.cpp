#include "CRuleTextFilter.h"

#include "FileNames.h"

#include <algorithm>

CRuleTextFilter::CRuleTextFilter(int nLimit)
    : m_limit(std::min(nLimit, kMaxPathUnits))
{
}

CRuleTextFilter::Verdict CRuleTextFilter::check(const QString &szText, int nCursor)
{
    // Too long is refused for its length alone, before the characters are
    // looked at: the tip would name characters the text does not hold.
    if (szText.size() > m_limit)
        return refuse(szText, nCursor, EmAction::Refuse);
    if (szText.isEmpty() || isValidFileName(szText, false, false, true)) {
        m_lastAccepted = szText;
        if (!m_refreshArmed) {
            m_refreshArmed = true;
            return {EmAction::Settle, szText, nCursor};
        }
        return {EmAction::Accept, szText, nCursor};
    }
    const QString szJoined = replaceLineBreaks(szText);
    if (isValidFileName(szJoined, false, false, true))
        return {EmAction::Replace, szJoined, int(szJoined.size())};
    return refuse(szText, nCursor, EmAction::RefuseWithTip);
}

CRuleTextFilter::Verdict CRuleTextFilter::refuse(const QString &szText, int nCursor, EmAction emAction)
{
    m_refreshArmed = false;
    // The cursor goes back to where it stood before the change, within the old text.
    const int nDelta = szText.size() - m_lastAccepted.size();
    return {emAction, m_lastAccepted, std::clamp(nCursor - nDelta, 0, int(m_lastAccepted.size()))};
}

QString CRuleTextFilter::tipText(const QString &szTranslatedKey)
{
    return szTranslatedKey + QStringLiteral("\\/|\"*:?<>");
}
