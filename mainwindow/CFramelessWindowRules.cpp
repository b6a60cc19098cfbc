/*
 * Carries the rule panels into the operation records and brings the records' limits back to the
 * spin boxes. Each collect method picks its record, takes a snapshot of the widgets and only then
 * locks the record for the RuleCollection call, so no widget is queried while the lock is held.
 * The way back is updateSpinBoxLimits, which copies the limits out under the lock and touches the
 * widgets after releasing it. That order matters because a changed spin box can start another
 * collection, which locks the same record again.
 */
#include "CFramelessWindow.h"

#include "OperParamStore.h"
#include "RuleCollection.h"
#include "SpinBoxStyle.h"
#include "ui_CFramelessWindow.h"

#include <QButtonGroup>
#include <algorithm>

// The rule panels copied into the records: the widgets are read once per call
// into a CRulePanelState, and RuleCollection writes the record under its mutex.

namespace {
// Gives lpSpinBox the bounds 0..nMax and pulls its value down to nMax.
void limitSpinBox(QSpinBox *lpSpinBox, int nMax)
{
    // QSpinBox calls its own range "minimum" and "maximum", so writing these two properties does
    // not move the value. The pull-down below is therefore done by hand: with nMax 5, a value of 9
    // becomes 5.
    lpSpinBox->setProperty("max", nMax);
    lpSpinBox->setProperty("min", 0);
    // A value equal to nMax is set again, which QSpinBox takes as no change and does not signal.
    if (lpSpinBox->value() >= nMax)
        lpSpinBox->setValue(nMax);
}

// Runs fnChange with the record locked until the end of the scope. Callers read the widgets
// beforehand and set them afterwards, so fnChange should only move values that are already at
// hand.
template <typename Fn> void underLock(OperParam &stRec, Fn fnChange)
{
    const CRecordLock stLock(stRec);
    fnChange();
}
}

// Answers -1 both for a group that does not exist and for one with no button checked, so callers
// can compare the result with a code without testing the pointer first.
int CFramelessWindow::checkedGroupId(const QButtonGroup *lpGroup)
{
    return lpGroup ? lpGroup->checkedId() : -1;
}

// Lifts the -1 of checkedSettingTypeId to 0, so a business type without a setting group, or a
// group with nothing checked, still gives the record a code that is not negative.
int CFramelessWindow::currentSettingType() const
{
    return std::max(0, checkedSettingTypeId(operParamStore().businessType));
}

// Takes the same snapshot whichever collect method asks; the RuleCollection function called
// afterwards decides which fields it uses. It reads widgets, so it must run on the GUI thread.
CRulePanelState CFramelessWindow::readRulePanels() const
{
    CRulePanelState st;
    st.businessType = operParamStore().businessType;
    st.settingType = currentSettingType();

    st.newName = ui->editBaseNameNew->toPlainText();
    st.insertText = ui->editBaseNameInsertInsert->toPlainText();
    st.insertPosId = checkedGroupId(insertPosGroup);
    st.insertOffset = ui->spinBaseNameInsertOffset->value();
    st.searchText = ui->editBaseNameSearch->text();
    st.replaceText = ui->editBaseNameReplace->text();
    // The entry count travels with the index because RuleCollection gets only this snapshot and
    // cannot ask the combo box. The index is -1 when nothing is selected.
    st.deleteTypeIndex = ui->comboBaseNameDeleteTypeSwitch->currentIndex();
    st.deleteTypeCount = ui->comboBaseNameDeleteTypeSwitch->count();
    st.deleteWayId = checkedGroupId(deleteWayGroup);
    st.deleteText = ui->editBaseNameDeleteSearch->toPlainText();
    st.deletePosIndex = ui->comboBaseNameDeletePosSwitch->currentIndex();
    st.deleteOffset = ui->spinBaseNameDeleteOffset->value();
    st.deleteCount = ui->spinBaseNameDeleteNum->value();

    st.wordCaseIndex = ui->comboBaseNameWordCaseSwitch->currentIndex();
    st.simTraIndex = ui->comboBaseNameSimTraSwitch->currentIndex();
    st.pinyinIndex = ui->comboBaseNamePinyinSwitch->currentIndex();
    st.separator = ui->editBaseNameSeparator->text();

    st.extChecked = ui->checkExtName->isChecked();
    st.extOperId = checkedGroupId(extOperGroup);
    st.extNewText = ui->editExtNameNew->text();
    st.extSearchText = ui->editExtNameSearch->text();
    st.extReplaceText = ui->editExtNameReplace->text();

    st.numChecked = ui->checkSeqNum->isChecked();
    st.numPosId = checkedGroupId(numberPosGroup);
    st.numOffset = ui->spinSeqNumPosOffset->value();
    st.numOnly = ui->checkSeqNumOnly->isChecked();
    st.numTypeId = checkedGroupId(numberTypeGroup);
    st.numStart = ui->spinSeqNumStart->value();
    st.numStep = ui->spinSeqNumStep->value();
    st.numDigits = ui->spinSeqNumDigit->value();
    st.alphabetStart = ui->spinSeqNumStartAlphabet->value();
    st.alphabetStep = ui->spinSeqNumStepAlphabet->value();
    st.randomTypeIndex = ui->comboSeqNumRandomStrType->currentIndex();
    st.randomDigits = ui->spinSeqNumRandomStrDigit->value();
    // Renaming and creating have separate combo boxes for the date source. Both indexes are kept,
    // and businessType in the same snapshot tells which operation is meant.
    st.renameDateSourceIndex = ui->comboRenameFileSeqNumDateTimeType->currentIndex();
    st.createDateSourceIndex = ui->comboCreateFileSeqNumDateTimeType->currentIndex();
    st.dateStyleIndex = ui->comboSeqNumDateTimeStyle->currentIndex();

    st.createdChecked = ui->checkFileAttrCreateTime->isChecked();
    st.createdTime = ui->editFileAttrCreateTime->dateTime();
    st.modifiedChecked = ui->checkFileAttrModificationTime->isChecked();
    st.modifiedTime = ui->editFileAttrModificationTime->dateTime();

    st.extractExt = ui->checkExtractExtName->isChecked();
    st.extractPath = ui->checkExtractFilePath->isChecked();
    st.extractCreated = ui->checkExtractFileCreateTime->isChecked();
    st.extractModified = ui->checkExtractFileModificationTime->isChecked();
    st.exportName = ui->editExtractOutputFileName->text();
    st.exportFormatIndex = ui->comboExtractOutputFileFormat->currentIndex();

    st.createTypeIndex = ui->comboCreateFileType->currentIndex();
    st.createCount = ui->spinCreateFileNum->value();
    st.createName = ui->editCreateFileOutputFileName->text();
    return st;
}

void CFramelessWindow::collectBaseNameParams()
{
    OperParam *lpRec = currentOperParam();
    if (!lpRec)
        return;
    const CRulePanelState stPanel = readRulePanels();
    underLock(*lpRec, [&] { RuleCollection::collectBaseName(*lpRec, stPanel); });
}

void CFramelessWindow::collectConvertParams()
{
    OperParam *lpRec = currentOperParam();
    if (!lpRec)
        return;
    const CRulePanelState stPanel = readRulePanels();
    underLock(*lpRec, [&] { RuleCollection::collectConvert(*lpRec, stPanel); });
}

void CFramelessWindow::collectExtNameParams()
{
    OperParam *lpRec = currentOperParam();
    if (!lpRec)
        return;
    const CRulePanelState stPanel = readRulePanels();
    underLock(*lpRec, [&] { RuleCollection::collectExtName(*lpRec, stPanel); });
}

void CFramelessWindow::collectSeqNumParams()
{
    OperParam *lpRec = currentOperParam();
    if (!lpRec)
        return;
    const CRulePanelState stPanel = readRulePanels();
    underLock(*lpRec, [&] { RuleCollection::collectSeqNum(*lpRec, stPanel); });
}

// Differs from collectSeqNumParams only in the RuleCollection function that receives the snapshot.
void CFramelessWindow::updateSeqNumParams()
{
    OperParam *lpRec = currentOperParam();
    if (!lpRec)
        return;
    const CRulePanelState stPanel = readRulePanels();
    underLock(*lpRec, [&] { RuleCollection::updateSeqNum(*lpRec, stPanel); });
}

void CFramelessWindow::collectFileAttrParams()
{
    OperParam *lpRec = currentOperParam();
    if (!lpRec)
        return;
    const CRulePanelState stPanel = readRulePanels();
    underLock(*lpRec, [&] { RuleCollection::collectFileAttr(*lpRec, stPanel); });
}

// Does not go through currentOperParam, so there is no null case: any business type other than
// BusinessExtractDir ends up in the file name record.
void CFramelessWindow::collectExtractParams()
{
    ExtractOperParam &stRec =
        operParamStore().businessType == BusinessExtractDir ? extractDirNameParam() : extractFileNameParam();
    const CRulePanelState stPanel = readRulePanels();
    underLock(stRec, [&] { RuleCollection::collectExtract(stRec, stPanel); });
}

// Fills the creation record whatever the current business type is.
void CFramelessWindow::collectCreateFileParams()
{
    CreateOperParam &stRec = createFileParam();
    const CRulePanelState stPanel = readRulePanels();
    underLock(stRec, [&] { RuleCollection::collectCreateFile(stRec, stPanel); });
}

void CFramelessWindow::updateSpinBoxLimits()
{
    OperParam *lpRec = currentOperParam();
    if (!lpRec)
        return;
    int nNumIndexMax = 0;
    int nPosMax = 0;
    int nPosIndex = 0;
    EmPosMode emPosMode = EmPosMode::None;
    // All four values are copied in one locked step, so they belong to the same state of the
    // record.
    underLock(*lpRec, [&] {
        nNumIndexMax = lpRec->name.numIndexMax;
        nPosMax = lpRec->name.posMax;
        nPosIndex = lpRec->name.posIndex;
        emPosMode = lpRec->name.posMode;
    });
    // The values are set with the record unlocked: each change reaches the
    // rule slots, which collect again.
    if (ui->checkSeqNum->isChecked())
        limitSpinBox(ui->spinSeqNumPosOffset, nNumIndexMax);
    const int nSetting = checkedGroupId(settingTypeGroup);
    if (nSetting == codeOf(EmSettingType::Insert) && checkedGroupId(insertPosGroup) == codeOf(EmPosMode::AtIndex))
        limitSpinBox(ui->spinBaseNameInsertOffset, nPosMax);
    if (nSetting == codeOf(EmSettingType::Delete) && checkedGroupId(deleteWayGroup) == 6) {
        limitSpinBox(ui->spinBaseNameDeleteOffset, nPosMax);
        // Only a deletion counted from the start or the end may have a number above 0. With
        // nPosMax 10 and nPosIndex 4 the limit is 6; an index beyond nPosMax gives 0 instead of a
        // negative limit.
        const bool blByPosition = emPosMode == EmPosMode::Start || emPosMode == EmPosMode::End;
        limitSpinBox(ui->spinBaseNameDeleteNum, blByPosition ? std::max(0, nPosMax - nPosIndex) : 0);
    }
    for (QSpinBox *lpSpinBox :
         {ui->spinBaseNameInsertOffset, ui->spinSeqNumStart, ui->spinSeqNumDigit, ui->spinSeqNumStep,
          ui->spinSeqNumStartAlphabet, ui->spinSeqNumStepAlphabet, ui->spinSeqNumPosOffset,
          ui->spinSeqNumRandomStrDigit, ui->spinBaseNameDeleteOffset, ui->spinBaseNameDeleteNum, ui->spinCreateFileNum})
        applySpinBoxStyle(lpSpinBox);
}

// Returns true when nValue lies within the logical bounds, both ends included. Otherwise it puts
// the nearer bound into the box and returns false: with bounds 0 to 5, 7 sets 5 and -1 sets 0. A
// null box counts as in range, as there is nothing to correct.
bool CFramelessWindow::checkSpinBoxRange(QSpinBox *lpSpinBox, int nValue)
{
    if (!lpSpinBox)
        return true;
    const int nMin = spinBoxLogicalMin(*lpSpinBox);
    const int nMax = spinBoxLogicalMax(*lpSpinBox);
    if (nValue > nMax) {
        lpSpinBox->setValue(nMax);
        return false;
    }
    if (nValue < nMin) {
        lpSpinBox->setValue(nMin);
        return false;
    }
    return true;
}
