/*
 * Puts the panels into their starting state and wires their signals to the window's slots.
 * Defaults are set through the widgets themselves, so a real change emits its signal, and a slot
 * that is already connected runs as it would for the user. The check boxes share one slot and the
 * spin boxes another; both tell their widgets apart by sender(), so a new box has to be named in
 * the slot as well as in the list here. The output folder fields get chooser objects that call
 * back into the window.
 */
#include "CFramelessWindow.h"

#include "CQComboBox.h"
#include "DateTimeTyping.h"
#include "FocusMark.h"
#include "OutputDirChooser.h"
#include "OutputFolderText.h"
#include "WheelNeedsFocus.h"
#include "ui_CFramelessWindow.h"

#include <QListView>
#include <QScrollBar>

// Widget defaults, logical limits and the connections made at initialisation.

void CFramelessWindow::initWidgetDefaults()
{
    for (CQComboBox *lpCombo :
         {ui->comboBaseNameDeletePosSwitch, ui->comboBaseNameDeleteTypeSwitch, ui->comboBaseNameWordCaseSwitch,
          ui->comboSeqNumRandomStrType, ui->comboRenameFileSeqNumDateTimeType, ui->comboCreateFileSeqNumDateTimeType,
          ui->comboSeqNumDateTimeStyle, ui->comboRuleTypeSwicth, ui->comboSaveAsTypeSwitch}) {
        // A combo box may carry another kind of view. The cast then gives null and the combo keeps
        // its spacing.
        if (auto *lpList = qobject_cast<QListView *>(lpCombo->view()))
            lpList->setSpacing(2);
    }

    // If this changes the button's state and the page group is connected, businessTypeChanged()
    // runs here and makes file renaming the current task.
    ui->btnPageFileRename->setChecked(true);
    ui->btnRenameSettingCustom->setChecked(true);
    ui->comboSaveAsTypeSwitch->setCurrentIndex(0);
    // Index 0 means renaming in place, which needs no folder. saveAsTypeChanged() would hide these
    // two as well, but setCurrentIndex(0) emits nothing when the combo already stands at 0.
    ui->btnOpenSaveToDir->hide();
    ui->divChangeSaveToDir->hide();
    ui->btnCreateFileSettingImport->setChecked(true);
    ui->divSelectRuleFile->setCurrentIndex(0);
    ui->divSetting->setCurrentIndex(0);
    ui->scrollAreaSetting->verticalScrollBar()->show();
    WheelNeedsFocus::watch(ui->scrollAreaSetting);
    FocusMark::watch(this);
    setFrameStyle(true, true);
    ui->checkSeqNum->setChecked(true);
    // One button of each radio group. The groups report clicks, so these calls run none of their
    // slots.
    for (QRadioButton *lpRadio : {ui->radioSeqNumPosBegin, ui->radioSeqNumTypeNumber, ui->radioExtNameCustom,
                                  ui->radioBaseNameInsertPosStart, ui->radioBaseNameDeleteBySearch})
        lpRadio->setChecked(true);
    // Neither time starts out chosen. While its box is unchecked, editing a time does not put the
    // rows back to pending.
    ui->checkFileAttrCreateTime->setChecked(false);
    ui->checkFileAttrModificationTime->setChecked(false);
    selectSectionOnClick(ui->editFileAttrCreateTime);
    selectSectionOnClick(ui->editFileAttrModificationTime);
    // Picks the last entry, however many the form lists. An empty combo would give 0 - 1 = -1,
    // which selects nothing.
    ui->comboBaseNameDeleteTypeSwitch->setCurrentIndex(ui->comboBaseNameDeleteTypeSwitch->count() - 1);
    for (CQComboBox *lpCombo : {ui->comboBaseNameWordCaseSwitch, ui->comboBaseNameSimTraSwitch,
                                ui->comboBaseNamePinyinSwitch, ui->comboSeqNumRandomStrType})
        lpCombo->setCurrentIndex(0);
    // The two date combos start at different entries: the second for renaming, the first for file
    // creation.
    ui->comboRenameFileSeqNumDateTimeType->setCurrentIndex(1);
    ui->comboCreateFileSeqNumDateTimeType->setCurrentIndex(0);
    ui->comboSeqNumDateTimeStyle->setCurrentIndex(0);

    // The spin boxes keep the form's wide ranges; the rule slots read these bounds.
    const struct {
        QSpinBox *lpSpin;
        // The maximum stands before the minimum in the rows below: {spinSeqNumStep, 99, -99}
        // allows steps from -99 to 99, so numbers may also count down.
        int nMax;
        int nMin;
    } stLimits[] = {{ui->spinSeqNumStart, 999999, 0},       {ui->spinSeqNumStep, 99, -99},
                    {ui->spinSeqNumDigit, 99, 1},           {ui->spinSeqNumStartAlphabet, 99, 1},
                    {ui->spinSeqNumStepAlphabet, 99, 1},    {ui->spinSeqNumRandomStrDigit, 10, 1},
                    {ui->spinCreateFileNum, 9999, 0}};
    for (const auto &stLimit : stLimits) {
        // These are dynamic properties, separate from QSpinBox's own maximum and minimum, so they
        // do not stop the widget from reporting a value beyond them. A step of 120 against a max
        // of 99 reaches onSpinBoxValueChanged(), where it is set back to 99.
        stLimit.lpSpin->setProperty("max", stLimit.nMax);
        stLimit.lpSpin->setProperty("min", stLimit.nMin);
    }

    // Setting the text emits textChanged like typing does, so both defaults pass through the text
    // filter of their slots.
    ui->editCreateFileOutputFileName->setText(tr("new file"));
    ui->editExtractOutputFileName->setText(tr("file name extraction"));
}

void CFramelessWindow::initConnections()
{
    // SIGNAL and SLOT names are looked up at run time: a misspelt or renamed one still builds,
    // prints a warning and leaves the control without effect. The combo slots named here skip an
    // index they have already handled, see sameAsLastValue().
    const struct {
        QObject *lpSender;
        const char *szSignal;
        const char *szSlot;
    } stConnections[] = {
        {ui->comboSaveAsTypeSwitch, SIGNAL(currentIndexChanged(int)), SLOT(saveAsTypeChanged(int))},
        {ui->btnSettingReset, SIGNAL(clicked()), SLOT(resetSetting())},
        {ui->comboSeqNumRandomStrType, SIGNAL(currentIndexChanged(int)), SLOT(randomStrTypeChanged(int))},
        {ui->comboRenameFileSeqNumDateTimeType, SIGNAL(currentIndexChanged(int)),
         SLOT(renameFileSeqNumDateTimeTypeChanged(int))},
        {ui->comboCreateFileSeqNumDateTimeType, SIGNAL(currentIndexChanged(int)),
         SLOT(createFileSeqNumDateTimeTypeChanged(int))},
        {ui->comboSeqNumDateTimeStyle, SIGNAL(currentIndexChanged(int)), SLOT(seqNumDateTimeStyleChanged(int))},
        {ui->comboBaseNameDeleteTypeSwitch, SIGNAL(currentIndexChanged(int)), SLOT(specificDeletedTypeChanged(int))},
        {ui->comboBaseNameDeletePosSwitch, SIGNAL(currentIndexChanged(int)), SLOT(specificDeletePosTypeChanged(int))},
        {ui->comboBaseNameWordCaseSwitch, SIGNAL(currentIndexChanged(int)), SLOT(wordCaseTypeChanged(int))},
        {ui->comboBaseNameSimTraSwitch, SIGNAL(currentIndexChanged(int)), SLOT(simTraSwitchChanged(int))},
        {ui->comboBaseNamePinyinSwitch, SIGNAL(currentIndexChanged(int)), SLOT(chinesePinyinSwitchChange(int))},
        {ui->comboRuleTypeSwicth, SIGNAL(currentIndexChanged(int)), SLOT(ruleTypeSwitchChange(int))},
        {ui->comboExtractOutputFileFormat, SIGNAL(currentIndexChanged(int)), SLOT(extractOutputTypeChange(int))},
        {ui->comboCreateFileType, SIGNAL(currentIndexChanged(int)), SLOT(createFileTypeChanged(int))},
    };
    for (const auto &stConnection : stConnections)
        connect(stConnection.lpSender, stConnection.szSignal, this, stConnection.szSlot);

    // The lambda drops the bool that clicked() carries.
    connect(ui->btnImportRuleFileTip, &QPushButton::clicked, this, [this] { refreshPanels(); });
    for (QCheckBox *lpCheck : {ui->checkExtName, ui->checkFileAttrCreateTime, ui->checkFileAttrModificationTime,
                               ui->checkSeqNum, ui->checkSeqNumOnly, ui->checkExtractExtName, ui->checkExtractFilePath,
                               ui->checkExtractFileCreateTime, ui->checkExtractFileModificationTime})
        connect(lpCheck, SIGNAL(stateChanged(int)), this, SLOT(onCheckBoxStateChanged(int)));
    // valueChanged also fires for setValue() from code. That is how a value corrected to its bound
    // reaches the slot a second time.
    for (QSpinBox *lpSpin : {ui->spinBaseNameDeleteNum, ui->spinBaseNameDeleteOffset, ui->spinBaseNameInsertOffset,
                             ui->spinSeqNumDigit, ui->spinSeqNumPosOffset, ui->spinSeqNumStart,
                             ui->spinSeqNumStartAlphabet, ui->spinSeqNumStep, ui->spinSeqNumStepAlphabet,
                             ui->spinSeqNumRandomStrDigit, ui->spinCreateFileNum})
        connect(lpSpin, SIGNAL(valueChanged(int)), this, SLOT(onSpinBoxValueChanged(int)));
    for (QPushButton *lpButton : {ui->btnAddFile, ui->btnAddDir, ui->btnDragFile, ui->btnDragDir})
        connect(lpButton, SIGNAL(clicked()), this, SLOT(selectFiles()));
    connect(&appMenu, SIGNAL(sigCommonSetting()), this, SLOT(showCommonSettingDialog()));
    connect(ui->btnRuleFileReset, SIGNAL(clicked()), this, SLOT(resetRuleFile()));
    // The label's tooltip holds the whole path of the current rule file.
    connect(ui->btnOpenRuleFileDir, &QPushButton::clicked, this,
            [this] { revealOrReportMissing(ui->labelCurrentRuleFilePath->toolTip()); });
    connect(ui->btnSelectRuleFile, SIGNAL(clicked()), this, SLOT(selectRuleFile()));
    connect(ui->btnChangeRuleFile, SIGNAL(clicked()), this, SLOT(selectRuleFile()));
    connect(ui->btnChangeCreateFileTemplateFile, &QPushButton::clicked, this,
            &CFramelessWindow::selectCreateFileTemplateFile);

    // Clicks on these go through the event filter.
    for (QWidget *lpWidget : {static_cast<QWidget *>(ui->divCurrentRuleFilePath),
                              static_cast<QWidget *>(ui->labelCreateFileOutputTemplateFile)})
        lpWidget->installEventFilter(this);
    // The callback decides which output folder a choice in this field sets, so each of the three
    // choosers here has its own.
    new COutputDirChooser(ui->divChangeSaveToDir, ui->labelSaveToDir_2, [this] { selectSaveToDir(); });
    // The bar under the list narrows this field first when the window is small.
    OutputFolderText::followWidth(ui->labelSaveToDir);
    new COutputDirChooser(ui->divChangeCreateFileOutputDir, ui->labelCreateFileOutputDir_2,
                          [this] { selectCreateFileDstDir(); });
    new COutputDirChooser(ui->divChangeExtractOutputDir, ui->labelExtractFileNameOutputDir_2,
                          [this] { selectExtractNameDstDir(); });
}
