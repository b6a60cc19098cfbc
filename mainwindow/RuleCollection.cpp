/*
 * Translates the state of the rule panel into the fields of an operation record. The business type
 * and setting type choose the branch; each branch switches its rule on when its input is complete,
 * and mostly off again when a needed text is empty. Numbering comes after the name rule because
 * its position limit is measured on the name that rule gives. That limit also reads the pinyin
 * choice stored by collectConvert, which therefore has to run before collectBaseName. These
 * functions take no record lock themselves, so holding one is up to the caller.
 */
#include "RuleCollection.h"

#include "ChineseConversions.h"
#include "OperParamStore.h"

#include <algorithm>

namespace RuleCollection {

namespace {

// Flag and kind change together here and in nameRuleOff, so that the flag is not left on beside a
// kind of None. The texts the rule needs are filled in by the caller.
void nameRuleOn(OperParam &stRec, EmRuleKind emKind)
{
    stRec.ruleFlags |= EmRuleFlag::NameRule;
    stRec.name.ruleKind = emKind;
}

void nameRuleOff(OperParam &stRec)
{
    stRec.ruleFlags &= ~RuleFlags(EmRuleFlag::NameRule);
    stRec.name.ruleKind = EmRuleKind::None;
}

void numberingOff(OperParam &stRec)
{
    stRec.ruleFlags &= ~RuleFlags(EmRuleFlag::NameNumbering);
}

void extRuleOff(OperParam &stRec)
{
    stRec.ruleFlags &= ~RuleFlags(EmRuleFlag::ExtRule);
    stRec.ext.ruleKind = EmRuleKind::None;
}

bool pinyinOn(const OperParam &stRec)
{
    // Both are tested because collectConvert may clear the options and return early, leaving an
    // older chineseMode behind.
    return stRec.name.options.testFlag(EmTextOption::Chinese) && stRec.name.chineseMode.testFlag(EmChineseMode::Pinyin);
}

// The id of a group in nFirst..nLast as its code; a group without a checked button keeps eValue.
template <typename Enum> void assignId(Enum &eValue, int nId, int nFirst, int nLast)
{
    if (nId >= nFirst && nId <= nLast)
        eValue = fromCode<Enum>(nId);
}

int pinyinLength(const QString &szText)
{
    // Measured on the converted text, since one Chinese character becomes several letters.
    return convertToPinyin(szText, false).size();
}

void collectInsert(OperParam &stRec, const CRulePanelState &stPanel)
{
    assignId(stRec.name.posMode, stPanel.insertPosId, 1, 3);
    if (stPanel.insertPosId == codeOf(EmPosMode::AtIndex)) {
        // The limit is stored first and then caps the offset: with a longest name of 8, an offset
        // of 12 becomes 8. The other two positions need no index, so the old one stays.
        stRec.name.posMax = stRec.longestNameLength;
        stRec.name.posIndex = std::min(stPanel.insertOffset, stRec.name.posMax);
    }
    if (stPanel.insertText.isEmpty()) {
        nameRuleOff(stRec);
        stRec.name.insertText.clear();
    } else {
        nameRuleOn(stRec, EmRuleKind::Insert);
        stRec.name.insertText = stPanel.insertText;
    }
}

void collectReplace(OperParam &stRec, const CRulePanelState &stPanel)
{
    // The replace setting has no numbering, so the panel's numbering check box is not asked. The
    // delete and import settings do the same.
    numberingOff(stRec);
    // An empty replacement switches the rule off: deleting is the delete setting's job.
    if (!stPanel.searchText.isEmpty() && !stPanel.replaceText.isEmpty()) {
        nameRuleOn(stRec, EmRuleKind::FindReplace);
        stRec.name.findText = stPanel.searchText;
        stRec.name.newText = stPanel.replaceText;
    } else {
        nameRuleOff(stRec);
        stRec.name.findText.clear();
        stRec.name.newText.clear();
    }
}

void collectDeleteByPosition(OperParam &stRec, const CRulePanelState &stPanel)
{
    nameRuleOn(stRec, EmRuleKind::DeleteByPosition);
    stRec.name.posMode = stPanel.deletePosIndex == 1 ? EmPosMode::End : EmPosMode::Start;
    stRec.name.posMax = stRec.longestNameLength;
    // The offset is capped before the count, which may take only what lies beyond it. With a
    // longest name of 10, offset 7 and count 5 give a count of 3; offset 10 leaves 0, and the rule
    // switched on above goes off again.
    stRec.name.posIndex = std::min(stPanel.deleteOffset, stRec.name.posMax);
    stRec.name.count = std::min(stPanel.deleteCount, stRec.name.posMax - stRec.name.posIndex);
    if (stRec.name.count <= 0)
        nameRuleOff(stRec);
    stRec.name.findText.clear();
}

void collectDelete(OperParam &stRec, const CRulePanelState &stPanel)
{
    numberingOff(stRec);
    const int nIndex = stPanel.deleteTypeIndex;
    // The last entry of the combo stands for deletion by a given text or position, so it is told
    // by the entry count and tested before the others are looked up as patterns.
    if (nIndex == stPanel.deleteTypeCount - 1) {
        if (stPanel.deleteWayId == 7) {
            if (stPanel.deleteText.isEmpty()) {
                nameRuleOff(stRec);
                stRec.name.findText.clear();
            } else {
                nameRuleOn(stRec, EmRuleKind::DeleteText);
                stRec.name.findText = stPanel.deleteText;
            }
        } else if (stPanel.deleteWayId == 6) {
            collectDeleteByPosition(stRec, stPanel);
        }
    } else if (!deletePattern(nIndex).isEmpty()) {
        // Reached only for an index with a pattern; for another index the name rule stays as it
        // was.
        nameRuleOn(stRec, EmRuleKind::DeletePattern);
        stRec.name.findText = deletePattern(nIndex);
    }
}

void collectImport(OperParam &stRec)
{
    numberingOff(stRec);
    const EmRuleType emType = stRec.ruleFileType;
    // The path, the book and the rows must be there for the rule file type now chosen. Files
    // loaded for the other type do not count, and value() gives an empty default where the type
    // has no entry.
    if (!stRec.ruleFilePaths.value(emType).isEmpty() && stRec.ruleFileBooks.value(emType) &&
        !stRec.ruleFileRows.value(emType).isEmpty())
        nameRuleOn(stRec, EmRuleKind::Imported);
    else
        nameRuleOff(stRec);
}

}

QString deletePattern(int nIndex)
{
    // The Chinese range as the engine's expressions read it: \xhhhh is one code point.
    static const char *const kPatterns[] = {"[A-Za-z]", "[\\x4e00-\\x9fa5]", "[0-9]", "[^A-Za-z0-9\\x4e00-\\x9fa5]"};
    // The bound is the length of kPatterns and has to follow it. An index outside, such as the -1
    // of a combo without a selection, gives an empty text, which collectDelete takes as no
    // pattern.
    return nIndex >= 0 && nIndex < 4 ? QString::fromLatin1(kPatterns[nIndex]) : QString();
}

EmCaseMode caseMode(int nIndex)
{
    // Looked up by combo index, so the order here has to match the entries of the combo.
    static const EmCaseMode kModes[] = {EmCaseMode::None,     EmCaseMode::FirstUpper, EmCaseMode::FirstLower,
                                        EmCaseMode::AllUpper, EmCaseMode::AllLower,   EmCaseMode::WordsUpper};
    return nIndex >= 0 && nIndex < 6 ? kModes[nIndex] : EmCaseMode::None;
}

EmRandomType randomType(int nIndex)
{
    static const EmRandomType kTypes[] = {EmRandomType::Digits, EmRandomType::Letters, EmRandomType::LettersAndDigits};
    return nIndex >= 0 && nIndex < 3 ? kTypes[nIndex] : EmRandomType::None;
}

EmDateSource dateSource(int nIndex)
{
    // Index 0 becomes code 1 and index 2 code 3, which leaves None free to mean that nothing is
    // selected.
    return nIndex >= 0 && nIndex < 3 ? fromCode<EmDateSource>(nIndex + 1) : EmDateSource::None;
}

int numberIndexLimit(const OperParam &stRec)
{
    // The furthest position at which a number can be put, as the length of the longest name after
    // the name rule. With pinyin on, converted lengths are used for the kinds that have them.
    const bool blPinyin = pinyinOn(stRec);
    if (!stRec.ruleFlags.testFlag(EmRuleFlag::NameRule))
        return blPinyin ? stRec.longestPinyinLength : stRec.longestNameLength;
    switch (stRec.name.ruleKind) {
    case EmRuleKind::Insert:
        // Inserted text lengthens the old name: 2 characters put into names of up to 10 give a
        // limit of 12.
        return blPinyin ? pinyinLength(stRec.name.insertText) + stRec.longestPinyinLength
                        : stRec.name.insertText.size() + stRec.longestNameLength;
    case EmRuleKind::NewText:
        // The new text replaces the old name, so the length of the old one no longer matters.
        if (blPinyin)
            return pinyinLength(stRec.name.newText);
        return stRec.name.newText.isEmpty() ? stRec.longestNameLength : stRec.name.newText.size();
    default:
        return stRec.longestNameLength;
    }
}

void collectBaseName(OperParam &stRec, const CRulePanelState &stPanel)
{
    if (isRenameBusiness(stPanel.businessType)) {
        switch (fromCode<EmSettingType>(stPanel.settingType)) {
        case EmSettingType::Custom:
            if (stPanel.newName.isEmpty()) {
                nameRuleOff(stRec);
                stRec.name.newText.clear();
            } else {
                nameRuleOn(stRec, EmRuleKind::NewText);
                stRec.name.newText = stPanel.newName;
            }
            // Has to follow the name rule: collectSeqNum caps the number's position by
            // numberIndexLimit, which reads the rule and text just set. The insert setting keeps
            // the same order.
            updateSeqNum(stRec, stPanel);
            break;
        case EmSettingType::Insert:
            collectInsert(stRec, stPanel);
            updateSeqNum(stRec, stPanel);
            break;
        case EmSettingType::Replace:
            collectReplace(stRec, stPanel);
            break;
        case EmSettingType::Delete:
            collectDelete(stRec, stPanel);
            break;
        case EmSettingType::Import:
            collectImport(stRec);
            break;
        default:
            break;
        }
    } else if (stPanel.businessType == BusinessExtractFile || stPanel.businessType == BusinessExtractDir) {
        nameRuleOn(stRec, EmRuleKind::Extraction);
    } else if (stPanel.businessType == BusinessCreateFile) {
        // The record arrives as its base type; one that is not a CreateOperParam gives null here
        // and is left alone.
        if (auto *lpCreate = dynamic_cast<CreateOperParam *>(&stRec))
            collectCreateFile(*lpCreate, stPanel);
    }
}

void collectConvert(OperParam &stRec, const CRulePanelState &stPanel)
{
    // Cleared before the early return, so a business type or setting without conversion ends with
    // each of them off, even though the old modes stay stored.
    stRec.name.options = TextOptions();
    // An imported name is never converted.
    if (!isRenameBusiness(stPanel.businessType) || stPanel.settingType == codeOf(EmSettingType::Import))
        return;
    stRec.name.caseMode = caseMode(stPanel.wordCaseIndex);
    stRec.name.options.setFlag(EmTextOption::Case, stRec.name.caseMode != EmCaseMode::None);

    // Script and pinyin are independent choices: simTraIndex 2 with pinyinIndex 1 sets both
    // Simplified and Pinyin. Index 0 in both leaves the set empty, and then the Chinese option
    // stays off.
    ChineseModes stChinese;
    stChinese.setFlag(EmChineseMode::Traditional, stPanel.simTraIndex == 1);
    stChinese.setFlag(EmChineseMode::Simplified, stPanel.simTraIndex == 2);
    stChinese.setFlag(EmChineseMode::Pinyin, stPanel.pinyinIndex == 1);
    stRec.name.chineseMode = stChinese;
    stRec.name.options.setFlag(EmTextOption::Chinese, stChinese != ChineseModes());

    // The swap belongs to the replace setting; elsewhere its separator is kept for later.
    if (stPanel.settingType == codeOf(EmSettingType::Replace)) {
        stRec.name.separator = stPanel.separator;
        // The options were emptied above, so an empty separator, or a setting other than replace,
        // means no swap.
        stRec.name.options.setFlag(EmTextOption::Swap, !stPanel.separator.isEmpty());
    }
}

void collectExtName(OperParam &stRec, const CRulePanelState &stPanel)
{
    if (!isRenameBusiness(stPanel.businessType))
        return;
    // Unchecking drops the stored texts along with the rule, so none of them comes back when the
    // box is checked again.
    if (!stPanel.extChecked) {
        extRuleOff(stRec);
        stRec.ext.insertText.clear();
        stRec.ext.findText.clear();
        stRec.ext.newText.clear();
        return;
    }
    // Set ahead of both branches; extRuleOff takes it back where a text they need is empty.
    stRec.ruleFlags |= EmRuleFlag::ExtRule;
    if (stPanel.extOperId == codeOf(EmRuleKind::NewText)) {
        if (stPanel.extNewText.isEmpty()) {
            extRuleOff(stRec);
            stRec.ext.newText.clear();
        } else {
            stRec.ext.ruleKind = EmRuleKind::NewText;
            stRec.ext.newText = stPanel.extNewText;
        }
    } else if (stPanel.extOperId == codeOf(EmRuleKind::FindReplace)) {
        // Both texts are needed, as for the name: an empty replacement does not delete from the
        // extension.
        if (stPanel.extSearchText.isEmpty() || stPanel.extReplaceText.isEmpty()) {
            extRuleOff(stRec);
            stRec.ext.findText.clear();
            stRec.ext.newText.clear();
        } else {
            stRec.ext.ruleKind = EmRuleKind::FindReplace;
            stRec.ext.findText = stPanel.extSearchText;
            stRec.ext.newText = stPanel.extReplaceText;
        }
    }
}

void collectSeqNum(OperParam &stRec, const CRulePanelState &stPanel)
{
    NamePartRules &stName = stRec.name;
    stRec.ruleFlags |= EmRuleFlag::NameNumbering;
    assignId(stName.numPos, stPanel.numPosId, 1, 3);
    if (stPanel.numPosId == codeOf(EmNumPos::AtIndex)) {
        // Taken anew on each call because the name rule may have changed: with a limit of 12, an
        // offset of 20 is stored as 12.
        stName.numIndexMax = numberIndexLimit(stRec);
        stName.numIndex = std::min(stPanel.numOffset, stName.numIndexMax);
    }
    stName.numPlacement = stPanel.numOnly ? EmNumPlacement::Replace : EmNumPlacement::Add;
    assignId(stName.numType, stPanel.numTypeId, 1, 4);
    // Letters and dates use no width, so one left from a decimal or random number must not remain.
    stName.numWidth = 0;
    // Goes by the type in the record, not by the panel's id: with no button checked, assignId kept
    // the earlier type and its values are still collected.
    switch (stName.numType) {
    case EmNumType::Decimal:
        stName.numStart = stPanel.numStart;
        stName.numStep = stPanel.numStep;
        stName.numWidth = stPanel.numDigits;
        break;
    case EmNumType::Letters:
        stName.numStart = stPanel.alphabetStart;
        stName.numStep = stPanel.alphabetStep;
        break;
    case EmNumType::Random:
        // Without a selection the earlier random type stays, so None is not written over it.
        if (randomType(stPanel.randomTypeIndex) != EmRandomType::None)
            stName.numRandomType = randomType(stPanel.randomTypeIndex);
        stName.numWidth = stPanel.randomDigits;
        break;
    case EmNumType::Date: {
        // Creation and renaming have date source combos of their own, so the index is read from
        // the one that belongs to the business type.
        const int nSource =
            stPanel.businessType == BusinessCreateFile ? stPanel.createDateSourceIndex : stPanel.renameDateSourceIndex;
        if (dateSource(nSource) != EmDateSource::None)
            stRec.numDateSource = dateSource(nSource);
        stName.numDateFormat = stPanel.dateStyleIndex;
        break;
    }
    default:
        break;
    }
}

void updateSeqNum(OperParam &stRec, const CRulePanelState &stPanel)
{
    // The check box decides first; only a checked one lets the business type and setting have a
    // say.
    if (!stPanel.numChecked) {
        numberingOff(stRec);
        return;
    }
    const auto emSetting = fromCode<EmSettingType>(stPanel.settingType);
    if (isRenameBusiness(stPanel.businessType)) {
        // Replace, delete and import switch numbering off themselves.
        if (emSetting == EmSettingType::Custom || emSetting == EmSettingType::Insert)
            collectSeqNum(stRec, stPanel);
    } else if (stPanel.businessType == BusinessCreateFile) {
        if (emSetting == EmSettingType::Custom)
            collectSeqNum(stRec, stPanel);
    } else {
        // Types that neither rename nor create give no new names, so there is nothing to number.
        numberingOff(stRec);
    }
}

void collectFileAttr(OperParam &stRec, const CRulePanelState &stPanel)
{
    // Flags and both times are reset before the checked ones are filled in, so an unchecked time
    // ends as an invalid QDateTime instead of an old value.
    stRec.ruleFlags &= ~RuleFlags(EmRuleFlag::Times);
    stRec.timeAttrFlags = TimeAttrs();
    stRec.createdTime = QDateTime();
    stRec.modifiedTime = QDateTime();
    if (stPanel.createdChecked) {
        stRec.timeAttrFlags |= EmTimeAttr::Created;
        stRec.createdTime = stPanel.createdTime;
    }
    if (stPanel.modifiedChecked) {
        stRec.timeAttrFlags |= EmTimeAttr::Modified;
        stRec.modifiedTime = stPanel.modifiedTime;
    }
    // One flag stands for either time; timeAttrFlags tells which of them to use.
    if (stPanel.createdChecked || stPanel.modifiedChecked)
        stRec.ruleFlags |= EmRuleFlag::Times;
}

void collectExtract(ExtractOperParam &stRec, const CRulePanelState &stPanel)
{
    // An assignment: flags from an earlier collection are dropped, and the lines below add back
    // only what the panel asks for.
    stRec.ruleFlags = EmRuleFlag::NameRule;
    stRec.name.ruleKind = EmRuleKind::Extraction;
    stRec.timeAttrFlags = TimeAttrs();
    // The extension goes with the name for files only.
    if (stPanel.businessType == BusinessExtractFile && stPanel.extractExt) {
        stRec.ruleFlags |= EmRuleFlag::ExtRule;
        stRec.ext.ruleKind = EmRuleKind::Extraction;
    } else {
        // The flag is already gone by the assignment above; this call matters for the extension's
        // rule kind, which would otherwise stay.
        extRuleOff(stRec);
    }
    stRec.ruleFlags.setFlag(EmRuleFlag::ExportPath, stPanel.extractPath);
    stRec.timeAttrFlags.setFlag(EmTimeAttr::Created, stPanel.extractCreated);
    stRec.timeAttrFlags.setFlag(EmTimeAttr::Modified, stPanel.extractModified);
    stRec.ruleFlags.setFlag(EmRuleFlag::Times, stPanel.extractCreated || stPanel.extractModified);
    stRec.lastExportPath.clear();
    stRec.exportName = stPanel.exportName;

    static const struct
    {
        const char *ext;
        EmExportFormat format;
    } kFormats[] = {{"xlsx", EmExportFormat::Excel}, {"docx", EmExportFormat::Word}, {"txt", EmExportFormat::Text}};
    // Extension and format come from the same table row, so they cannot drift apart. An index
    // outside the table keeps the pair stored before.
    if (stPanel.exportFormatIndex >= 0 && stPanel.exportFormatIndex < 3) {
        stRec.exportExt = QString::fromLatin1(kFormats[stPanel.exportFormatIndex].ext);
        stRec.exportFormat = kFormats[stPanel.exportFormatIndex].format;
    }
}

void collectCreateFile(CreateOperParam &stRec, const CRulePanelState &stPanel)
{
    // Stored ahead of the business type check, so the create type is remembered whatever type is
    // current. Index 0 is code 1 and index 6 code 7.
    if (stPanel.createTypeIndex >= 0 && stPanel.createTypeIndex < 7)
        stRec.createType = fromCode<EmCreateType>(stPanel.createTypeIndex + 1);
    if (stPanel.businessType != BusinessCreateFile)
        return;
    // Starts without any rule, so an import runs unnumbered and a setting that neither branch
    // takes leaves nothing switched on.
    stRec.ruleFlags = RuleFlags();
    const auto emSetting = fromCode<EmSettingType>(stPanel.settingType);
    if (emSetting == EmSettingType::Import) {
        const int nRows = stRec.ruleFileRows.value(stRec.ruleFileType).size();
        // One item per imported row, up to the cap; without rows the count is 0 and the rule goes
        // off.
        stRec.createCount = std::min(nRows, kMaxImportedCreateCount);
        stRec.name.newText.clear();
        if (nRows > 0)
            nameRuleOn(stRec, EmRuleKind::Imported);
        else
            nameRuleOff(stRec);
    } else if (emSetting == EmSettingType::Custom) {
        stRec.createCount = stPanel.createCount;
        // Stays on for an empty name too, unlike the custom setting of a rename. The name is
        // stored before updateSeqNum because the number's position limit is measured on it.
        nameRuleOn(stRec, EmRuleKind::NewText);
        stRec.name.newText = stPanel.createName;
        updateSeqNum(stRec, stPanel);
    }
}

}
