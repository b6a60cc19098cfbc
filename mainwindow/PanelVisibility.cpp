/*
 * Works out what the main window shows, from plain values alone and without touching a widget. One
 * function covers the bar around the file list, the other the sections of the settings panel,
 * where a field left empty tells the window to keep that widget as it is. Both choose by business
 * type first, then refine by row count or by setting type.
 */
#include "PanelVisibility.h"

#include "OperParamStore.h"

#include <QtGlobal>

namespace {
constexpr int kSettingImport = codeOf(EmSettingType::Import);
}

COperationBarState operationBarState(EmBusinessType emBusinessType, int nRows, bool blUndoAvailable)
{
    const EmBusinessType t = emBusinessType;
    const bool blRows = nRows > 0;
    COperationBarState st;
    switch (t) {
    case BusinessRenameFile:
    case BusinessRenameDir:
        // Only marks the text for translation: the caller has to look it up in the context
        // "CFramelessWindow", or it stays English.
        st.startText = QT_TRANSLATE_NOOP("CFramelessWindow", "Start renaming");
        st.saveStripShown = blRows;
        break;
    case BusinessFileTime:
    case BusinessDirTime:
        st.startText = QT_TRANSLATE_NOOP("CFramelessWindow", "Start modifying");
        break;
    case BusinessExtractFile:
    case BusinessExtractDir:
        st.startText = QT_TRANSLATE_NOOP("CFramelessWindow", "Start extracting");
        break;
    default:
        st.startText = QT_TRANSLATE_NOOP("CFramelessWindow", "Start Generation");
        break;
    }
    st.startEnabled = blRows;
    // A range test on the type codes: it holds only while the rename and time types stay next to
    // each other in the enum, from BusinessRenameFile to BusinessDirTime.
    st.renameTipShown = blRows && t >= BusinessRenameFile && t <= BusinessDirTime;
    st.addFileShown = t == BusinessRenameFile || t == BusinessFileTime || t == BusinessExtractFile;
    st.addDirShown = t != BusinessCreateFile;
    st.undoShown = blRows && t >= BusinessRenameFile && t <= BusinessDirTime;
    // Set whether or not the undo button is shown, so the enabled state is already right when rows
    // appear.
    st.undoEnabled = blUndoAvailable;
    st.clearShown = blRows && t != BusinessCreateFile;
    // Pages 3..9 hold the tables of types 1..7; 0, 1 and 2 the empty hints.
    if (blRows)
        st.listPage = 2 + codeOf(t);
    else
        st.listPage = t == BusinessCreateFile ? 2 : (listsFolders(t) ? 1 : 0);
    return st;
}

CSectionVisibility sectionVisibility(const CSectionInputs &stIn)
{
    const EmBusinessType t = stIn.businessType;
    const int s = stIn.settingType;
    // Starts with every field empty; a type that no branch below takes, such as BusinessNone,
    // therefore changes nothing in the panel.
    CSectionVisibility st;
    if (isRenameBusiness(t)) {
        st.settingType = true;
        st.settingTypePage = 0;
        st.editBaseName = s != kSettingImport;
        st.baseNameSpecialDelete = stIn.deleteTypeOnLastItem;
        st.baseNameConvert = s != kSettingImport;
        // Compared by code order, so setting type 0, the default of CSectionInputs, shows the
        // numbering section too.
        st.seqNumSetting = s <= 2;
        st.seqNumDateTimeTypePage = 0;
        st.fileAttrSetting = false;
        st.extNameSetting = t == BusinessRenameFile && s != kSettingImport;
        st.importRuleFile = s == kSettingImport;
        st.swapBaseName = s == codeOf(EmSettingType::Replace);
        st.ruleTypeIndex = stIn.ruleType;
        // One stack serves three users: pages 0 and 1 are the file rename's two rule types, 2 and
        // 3 the folder rename's, and 4 belongs to creation. A folder rename by match (rule type 1)
        // thus opens page 3.
        st.ruleCheckListPage = t == BusinessRenameFile ? stIn.ruleType : stIn.ruleType + 2;
        st.extractContent = false;
        st.createFileParam = false;
    } else if (isTimeBusiness(t)) {
        st.settingType = false;
        // Written as false rather than left empty: an empty field would leave a section of the
        // previously chosen type standing.
        st.editBaseName = st.baseNameConvert = st.seqNumSetting = false;
        st.fileAttrSetting = true;
        st.extNameSetting = st.importRuleFile = st.swapBaseName = false;
        st.extractContent = false;
        st.createFileParam = false;
    } else if (t == BusinessExtractFile || t == BusinessExtractDir) {
        st.settingType = false;
        st.editBaseName = st.baseNameConvert = st.seqNumSetting = false;
        st.fileAttrSetting = false;
        st.extNameSetting = st.importRuleFile = st.swapBaseName = false;
        st.extractContent = true;
        // Only files have an extension to extract, so the folder type hides this choice.
        st.extractExtName = t == BusinessExtractFile;
        st.createFileParam = false;
    } else if (t == BusinessCreateFile) {
        st.settingType = true;
        st.settingTypePage = kLastPage;
        st.editBaseName = st.baseNameConvert = false;
        st.seqNumSetting = s == codeOf(EmSettingType::Custom);
        st.seqNumDateTimeTypePage = 1;
        st.fileAttrSetting = false;
        st.extNameSetting = false;
        st.importRuleFile = s == kSettingImport;
        st.swapBaseName = false;
        st.ruleCheckListPage = 4;
        st.extractContent = false;
        st.createFileParam = true;
        st.createFileNum = s == codeOf(EmSettingType::Custom);
        st.createFileOutputFileName = s != kSettingImport;
        // A folder is created without a template, so the template field goes away for that create
        // type.
        st.createFileTemplateFile = stIn.createType != codeOf(EmCreateType::Folder);
    }
    return st;
}
