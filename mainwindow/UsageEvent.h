#pragma once

#include "RuleCodes.h"

#include <QJsonObject>
#include <QString>

// What a usage event reports of one finished run: the business type, the
// counts, and the rule settings in force.
struct CUsageEventInputs
{
    EmBusinessType businessType = BusinessNone;
    int settingTypeId = -1; // checked setting type of the rename or creation table
    bool autoRename = false;
    EmCaseMode caseMode = EmCaseMode::None;
    EmNumPos numPos = EmNumPos::None;
    EmNumType numType = EmNumType::None;
    EmRuleKind extRuleKind = EmRuleKind::None;
    RuleFlags ruleFlags;
    TimeAttrs timeFlags;
    EmExportFormat exportFormat = EmExportFormat::None;
    EmCreateType createType = EmCreateType::None;
    int deleteTypeIndex = -1;
    qint64 files = 0;
    qint64 succeeded = 0;
    qint64 failed = 0;
};

// "function_module" of a business type, empty for an unknown one.
QString usageModuleKey(EmBusinessType emBusinessType);
// The parameter event; a key whose condition fails is present as null.
QJsonObject usageParameterEvent(const CUsageEventInputs &stInputs);
// The envelope handed to the reporter around an event.
QJsonObject usageEnvelope(const QJsonObject &stEvent);
