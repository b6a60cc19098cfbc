#pragma once

#include "RuleCodes.h"

#include <optional>

// What the main window shows for a business type, a setting type and the rows
// of the current table. Pure: the window applies the result to its widgets.

// The bar above and below the file list.
struct COperationBarState
{
    const char *startText = nullptr; // translation key of the start button
    bool startEnabled = false;
    bool saveStripShown = false; // the output-folder strip of the rename types
    bool renameTipShown = false;
    bool addFileShown = false;
    bool addDirShown = false;
    bool undoShown = false;
    bool undoEnabled = false;
    bool clearShown = false;
    int listPage = 0; // page of the file-list stack
};

COperationBarState operationBarState(EmBusinessType emBusinessType, int nRows, bool blUndoAvailable);

// A widget's shown state or a stack's page; empty leaves the widget as it is.
using OptShown = std::optional<bool>;
using OptPage = std::optional<int>;
constexpr int kLastPage = -1;

struct CSectionInputs
{
    EmBusinessType businessType = BusinessNone;
    int settingType = 0;
    bool deleteTypeOnLastItem = false; // the character-class combo on "Delete specified characters"
    int ruleType = 0;                  // 0 by order, 1 by match
    int createType = 0;
};

// The setting sections of the settings panel.
struct CSectionVisibility
{
    OptShown settingType;
    OptPage settingTypePage; // kLastPage for the creation page
    OptShown editBaseName;
    OptShown baseNameSpecialDelete;
    OptShown baseNameConvert;
    OptShown seqNumSetting;
    OptPage seqNumDateTimeTypePage;
    OptShown fileAttrSetting;
    OptShown extNameSetting;
    OptShown importRuleFile;
    OptShown swapBaseName;
    OptPage ruleTypeIndex;
    OptPage ruleCheckListPage;
    OptShown extractContent; // also the extraction parameters
    OptShown extractExtName;
    OptShown createFileParam;
    OptShown createFileNum;
    OptShown createFileOutputFileName;
    OptShown createFileTemplateFile;
};

CSectionVisibility sectionVisibility(const CSectionInputs &stIn);
