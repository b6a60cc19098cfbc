#pragma once

#include "RuleCodes.h"

#include <QDateTime>
#include <QString>

struct OperParam;
struct ExtractOperParam;
struct CreateOperParam;

// The rule panels as they stand: what the collectors read of the widgets. Ids
// are the checked ids of the window's button groups (-1 when none is checked),
// indexes the combo boxes' current indexes.
struct CRulePanelState
{
    EmBusinessType businessType = BusinessNone;
    int settingType = 0; // 0 for the business types without setting buttons

    // Name rule.
    QString newName;
    QString insertText;
    int insertPosId = -1;
    int insertOffset = 0;
    QString searchText;
    QString replaceText;
    int deleteTypeIndex = 0;
    int deleteTypeCount = 0;
    int deleteWayId = -1;
    QString deleteText;
    int deletePosIndex = 0; // 0 counted from the start, 1 from the end
    int deleteOffset = 0;
    int deleteCount = 0;

    // Conversions.
    int wordCaseIndex = 0;
    int simTraIndex = 0;
    int pinyinIndex = 0;
    QString separator;

    // Extension.
    bool extChecked = false;
    int extOperId = -1;
    QString extNewText;
    QString extSearchText;
    QString extReplaceText;

    // Numbering.
    bool numChecked = false;
    int numPosId = -1;
    int numOffset = 0;
    bool numOnly = false;
    int numTypeId = -1;
    int numStart = 0;
    int numStep = 0;
    int numDigits = 0;
    int alphabetStart = 0;
    int alphabetStep = 0;
    int randomTypeIndex = 0;
    int randomDigits = 0;
    int renameDateSourceIndex = 0;
    int createDateSourceIndex = 0;
    int dateStyleIndex = 0;

    // Times.
    bool createdChecked = false;
    QDateTime createdTime;
    bool modifiedChecked = false;
    QDateTime modifiedTime;

    // Extraction.
    bool extractExt = false;
    bool extractPath = false;
    bool extractCreated = false;
    bool extractModified = false;
    QString exportName;
    int exportFormatIndex = 0;

    // Creation.
    int createTypeIndex = 0;
    int createCount = 0;
    QString createName;
};

// What the panels mean for a record. The callers hold the record's mutex; the
// functions only write the record they are given.
namespace RuleCollection {

// The regular-expression class deleted by the character-class items 0..3, empty otherwise.
QString deletePattern(int nIndex);
// The case mode of the word-case items 0..5.
EmCaseMode caseMode(int nIndex);
// The random kind of the random-string items 0..2 (digits, letters, both).
EmRandomType randomType(int nIndex);
// The date source of the date-type items 0..2.
EmDateSource dateSource(int nIndex);
// The largest position a number may be inserted at under the record's name rule.
int numberIndexLimit(const OperParam &stRec);

void collectBaseName(OperParam &stRec, const CRulePanelState &stPanel);
void collectConvert(OperParam &stRec, const CRulePanelState &stPanel);
void collectExtName(OperParam &stRec, const CRulePanelState &stPanel);
void collectSeqNum(OperParam &stRec, const CRulePanelState &stPanel);
void updateSeqNum(OperParam &stRec, const CRulePanelState &stPanel);
void collectFileAttr(OperParam &stRec, const CRulePanelState &stPanel);
void collectExtract(ExtractOperParam &stRec, const CRulePanelState &stPanel);
// The create type always; the rest only when creation is the current business type.
void collectCreateFile(CreateOperParam &stRec, const CRulePanelState &stPanel);

// Rows a creation by import makes at most.
constexpr int kMaxImportedCreateCount = 9999;

}
