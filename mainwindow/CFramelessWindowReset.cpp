/*
 * Puts the settings controls of the active business type back to their defaults, and for some
 * types the record behind them. resetSetting reads the type once, raises previewSuspended, and
 * sets the controls itself or through resetRenameSettings or resetCreateSettings, which share
 * resetNumberingDefaults. Once the flag is lowered, rename and creation go back to their default
 * setting type, while the other types only refresh the panels. Record fields are written under a
 * CRecordLock held just for those writes.
 */
#include "CFramelessWindow.h"

#include "OperParamStore.h"
#include "RecordDefaults.h"
#include "RecordRelease.h"
#include "ui_CFramelessWindow.h"

#include <QButtonGroup>

// The reset button of the settings panel: every control of the current
// business type back to its default in one go.

void CFramelessWindow::resetNumberingDefaults()
{
    // Sets controls only; both callers run numberPosChanged and numberTypeChanged themselves once
    // the remaining controls are set.
    ui->checkSeqNum->setChecked(true);
    ui->checkSeqNumOnly->setChecked(false);
    ui->radioSeqNumPosBegin->setChecked(true);
    ui->spinSeqNumPosOffset->setValue(0);
    ui->radioSeqNumTypeNumber->setChecked(true);
    for (QSpinBox *lpSpin : {ui->spinSeqNumStart, ui->spinSeqNumStartAlphabet, ui->spinSeqNumStep,
                             ui->spinSeqNumStepAlphabet, ui->spinSeqNumDigit, ui->spinSeqNumRandomStrDigit})
        lpSpin->setValue(1);
    ui->comboSeqNumRandomStrType->setCurrentIndex(0);
}

void CFramelessWindow::resetRenameSettings()
{
    // Without a current record there are no rule files to release, but the controls below are
    // still reset.
    if (OperParam *lpRecord = currentOperParam())
        releaseRuleFiles(*lpRecord);
    ui->btnImportRuleFileTip->setChecked(false);
    ui->editBaseNameNew->clear();
    for (QComboBox *lpCombo : {ui->comboBaseNameWordCaseSwitch, ui->comboBaseNameSimTraSwitch, ui->comboBaseNamePinyinSwitch})
        lpCombo->setCurrentIndex(0);
    resetNumberingDefaults();
    // Differs from creation: renaming starts at index 1 of its date type box, resetCreateSettings
    // at index 0 of its own.
    ui->comboRenameFileSeqNumDateTimeType->setCurrentIndex(1);
    ui->comboSeqNumDateTimeStyle->setCurrentIndex(0);
    ui->checkExtName->setChecked(false);
    ui->radioExtNameCustom->setChecked(true);
    for (QLineEdit *lpEdit : {ui->editExtNameNew, ui->editExtNameSearch, ui->editExtNameReplace})
        lpEdit->clear();
    ui->radioBaseNameInsertPosStart->setChecked(true);
    ui->spinBaseNameInsertOffset->setValue(0);
    ui->editBaseNameInsertInsert->clear();
    ui->editBaseNameSearch->clear();
    ui->editBaseNameReplace->clear();
    // The default is the last entry, found from the count: with 4 entries this selects index 3,
    // and an empty box gets -1, which means no selection.
    ui->comboBaseNameDeleteTypeSwitch->setCurrentIndex(ui->comboBaseNameDeleteTypeSwitch->count() - 1);
    ui->radioBaseNameDeleteBySearch->setChecked(true);
    ui->editBaseNameDeleteSearch->clear();
    ui->comboBaseNameDeletePosSwitch->setCurrentIndex(0);
    ui->spinBaseNameDeleteOffset->setValue(0);
    ui->spinBaseNameDeleteNum->setValue(0);
    // Checking a radio button that is already checked emits no signal, so the handlers are called
    // directly with the checked ids. They come last, when every control above holds its default.
    numberPosChanged(numberPosGroup->checkedId());
    numberTypeChanged(numberTypeGroup->checkedId());
    extNameOperTypeChanged(extOperGroup->checkedId());
    insertNamePosChanged(insertPosGroup->checkedId());
    deleteNameWayChanged(deleteWayGroup->checkedId());
}

void CFramelessWindow::resetCreateSettings()
{
    CreateOperParam &stRecord = createFileParam();
    releaseRuleFiles(stRecord);
    {
        // The lock covers the record's fields only and ends with this block, before the widgets
        // are touched.
        const CRecordLock lock(stRecord);
        stRecord.createDir = defaultOutputFolder();
        stRecord.createTemplates.clear();
        stRecord.createExtensions = defaultCreateExtensions();
    }
    ui->btnImportRuleFileTip->setChecked(false);
    ui->comboCreateFileType->setCurrentIndex(0);
    ui->editCreateFileOutputFileName->setText(tr("new file"));
    ui->spinCreateFileNum->setValue(1);
    resetNumberingDefaults();
    ui->comboCreateFileSeqNumDateTimeType->setCurrentIndex(0);
    ui->comboSeqNumDateTimeStyle->setCurrentIndex(0);
    numberPosChanged(numberPosGroup->checkedId());
    numberTypeChanged(numberTypeGroup->checkedId());
}

void CFramelessWindow::resetSetting()
{
    const EmBusinessType nType = operParamStore().businessType;
    // The controls below change one by one; the preview is recomputed once, at the end.
    previewSuspended = true;
    if (isRenameBusiness(nType)) {
        resetRenameSettings();
    } else if (isTimeBusiness(nType)) {
        ui->editFileAttrCreateTime->setDateTime(QDateTime::currentDateTime());
        ui->editFileAttrModificationTime->setDateTime(QDateTime::currentDateTime());
        ui->checkFileAttrCreateTime->setChecked(false);
        ui->checkFileAttrModificationTime->setChecked(false);
    } else if (nType == BusinessExtractFile || nType == BusinessExtractDir) {
        // Both extract records get the default folder, whichever of the two types is active.
        for (ExtractOperParam *lpRecord : {&extractFileNameParam(), &extractDirNameParam()}) {
            const CRecordLock lock(*lpRecord);
            lpRecord->exportDir = defaultOutputFolder();
        }
        for (QCheckBox *lpCheck : {ui->checkExtractExtName, ui->checkExtractFilePath, ui->checkExtractFileCreateTime,
                                   ui->checkExtractFileModificationTime})
            lpCheck->setChecked(false);
        ui->editExtractOutputFileName->setText(tr("file name extraction"));
        ui->comboExtractOutputFileFormat->setCurrentIndex(0);
        // Comes after the controls are set, so that it finds the defaults in them.
        collectExtractParams();
    } else if (nType == BusinessCreateFile) {
        resetCreateSettings();
    }
    // Must be lowered before the setting type is chosen below, since that step is the one that
    // recomputes the preview.
    previewSuspended = false;

    // The default setting type, which recomputes the preview and the panels once.
    if (isRenameBusiness(nType)) {
        // setChecked(true) on a button already checked emits nothing, so in that case the handler
        // is called directly; otherwise the button's own change of state leads to it.
        if (ui->btnRenameSettingCustom->isChecked())
            settingTypeChanged(1, true);
        else
            ui->btnRenameSettingCustom->setChecked(true);
    } else if (nType == BusinessCreateFile) {
        if (ui->btnCreateFileSettingImport->isChecked())
            settingTypeChanged(5, true);
        else
            ui->btnCreateFileSettingImport->setChecked(true);
    } else {
        // Time and extract types have no setting type to select here, so refreshing the panels is
        // all that remains.
        refreshPanels();
    }
}
