#pragma once

#include <QString>

// The rule-file status block of the settings panel: picture, two lines and
// whether the error list shows, from what the last read of the rule file left.
struct CRuleFileStatusInputs
{
    bool workbookOpen = false;
    int rowsRead = 0; // one more than the limit when the sheet holds more
    bool errorsListed = false;
    int unmatched = 0;
    int ruleType = 0; // 0 by order, 1 by match
};

struct CRuleFileStatus
{
    bool shown = false;
    QString picture; // resource path; empty leaves the picture as it is
    QString firstLine;
    QString secondLine;
    bool listShown = false;
};

// Whether the block has something to say about a loaded rule file.
bool ruleFileStatusShown(const CRuleFileStatusInputs &stIn);
// The block for a loaded rule file (whether the import setting is chosen is the caller's test).
CRuleFileStatus ruleFileStatus(const CRuleFileStatusInputs &stIn);
