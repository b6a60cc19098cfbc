#pragma once

#include "RuleCodes.h"

#include <QVector>
#include <optional>

// Where the setting sections of the settings panel stand. They are placed by
// fixed geometry, one under the other, at x 0 with the width 348.

enum class EmSettingSection {
    EditBaseName,
    BaseNameConvert,
    SeqNumSetting,
    SwapBaseName,
    ExtNameSetting,
    ImportRuleFile,
    RuleFileCheck,
    FileAttrSetting,
    ExtractContent,
    ExtractFileNameParam,
    CreateFileParam,
};

// The page of the name-rule stack that a setting type shows.
enum class EmBaseNamePage { Custom, Insert, Replace, Delete };

struct CPanelLayoutInputs
{
    EmBusinessType businessType = BusinessNone;
    int settingType = 0;
    bool sampleTipShown = false;   // the rule-file sample is open
    int ruleTypeIndex = 0;         // the rule-type combo: 0 by order, 1 by match
    bool ruleStatusShown = false;  // a rule file is loaded and its status block has something to say
    bool statusSecondLine = false; // the status block's second line has text
    bool errorsListed = false;     // rows were read and the error list has rows
    int numPosId = 0;
    int numTypeId = 0;
    int extOperId = 0;
    int insertPosId = 0;
    bool deleteTypeOnLastItem = false;
    int deleteWayId = 0;
    int createType = 0;
    bool templateSet = false; // a template is set for the create type
};

struct CSectionPlace
{
    EmSettingSection section;
    int y;
    int height;
};

struct CPanelLayout
{
    std::optional<int> sampleTipContentHeight; // set while the sample is open
    int sampleSpacerHeight = 20;
    int importLineHeight = 0;
    int seqNumPosHeight = 18;
    int seqNumParamHeight = 83;
    std::optional<EmBaseNamePage> baseNamePage;
    QVector<CSectionPlace> places; // top to bottom
    std::optional<int> contentsHeight;
};

constexpr int kSettingSectionWidth = 348;

CPanelLayout settingPanelLayout(const CPanelLayoutInputs &stIn);
