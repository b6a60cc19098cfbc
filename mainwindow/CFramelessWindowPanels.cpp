/*
 * Carries the state of the current operation record, the button groups and the combo boxes over to
 * the widgets of the window. The record is first copied under its lock into a plain view. That
 * view and the widget state then go to helpers that decide bar state, section visibility and
 * layout, and the results are applied to the widgets. Refreshing the panels follows a fixed order:
 * the rule-file status texts are set first, the layout step reads them back, and sections and
 * details follow. Without a current record, neither the bar, the panels nor the layout is touched.
 */
#include "CFramelessWindow.h"

#include "OperParamStore.h"
#include "PanelVisibility.h"
#include "OutputFolderText.h"
#include "RuleFileStatus.h"
#include "SettingPanelLayout.h"
#include "ui_CFramelessWindow.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QStandardItemModel>

// The operation bar and the panels follow the records and the button groups.

namespace {

// An unset value leaves the widget as it was, which is not the same as a set false, which hides
// it.
void applyShown(QWidget *lpWidget, const OptShown &stShown)
{
    if (stShown)
        lpWidget->setVisible(*stShown);
}

// An unset page keeps the current one. kLastPage is resolved against the stack itself, so with
// three pages it selects index 2.
void applyPage(QStackedWidget *lpStack, const OptPage &stPage)
{
    if (stPage)
        lpStack->setCurrentIndex(*stPage == kLastPage ? lpStack->count() - 1 : *stPage);
}

// What the panels show of the current record, read under its mutex.
struct CPanelRecordView
{
    // Numeric code of the record's rule type. The path and the status below belong to this type
    // alone, though the record keeps them per type.
    int ruleType = 0;
    QString ruleFilePath;
    CRuleFileStatusInputs status;
    bool undoAvailable = false;
    int saveAsType = 0;
    QString saveToDir;
    // Filled for extraction records only and empty for the others.
    QString exportDir;
    QString createDir;
    // Creation records only. Other records leave 0 here, so the value means something only
    // together with the business type.
    int createType = 0;
    QString createTemplate;
};

// Copies everything in one go, so that callers can work on widgets after the lock is released.
// lpErrors may be null, and errorsListed is then false.
CPanelRecordView panelRecordView(OperParam &stRec, const QStandardItemModel *lpErrors)
{
    CPanelRecordView st;
    // Held until the return, so the fields are read together under one lock.
    const CRecordLock stLock(stRec);
    const EmRuleType emRuleType = stRec.ruleFileType;
    st.ruleType = codeOf(emRuleType);
    // value() gives an empty default for a rule type that has no entry and, unlike operator[],
    // adds nothing to the record.
    st.ruleFilePath = stRec.ruleFilePaths.value(emRuleType);
    st.status.ruleType = st.ruleType;
    st.status.workbookOpen = stRec.ruleFileBooks.value(emRuleType) != nullptr;
    st.status.rowsRead = stRec.ruleFileRows.value(emRuleType).size();
    st.status.errorsListed = lpErrors && lpErrors->rowCount() > 0;
    st.status.unmatched = stRec.unmatchedPaths.size();
    st.undoAvailable = !stRec.undoStack.isEmpty();
    st.saveAsType = codeOf(stRec.saveAsType);
    st.saveToDir = stRec.saveToDir;
    // The record's class decides which folders exist. A failed cast is the normal case for other
    // operations and leaves the defaults in place.
    if (auto *lpExtract = dynamic_cast<ExtractOperParam *>(&stRec))
        st.exportDir = lpExtract->exportDir;
    if (auto *lpCreate = dynamic_cast<CreateOperParam *>(&stRec)) {
        st.createDir = lpCreate->createDir;
        st.createType = codeOf(lpCreate->createType);
        st.createTemplate = lpCreate->createTemplates.value(lpCreate->createType);
    }
    return st;
}

// Measures with the label's own font and puts the shortened text into the label, so the full text
// is lost there. Callers that want it kept set it as a tooltip.
void showElided(QLabel *lpLabel, const QString &szText, int nWidth)
{
    lpLabel->setText(lpLabel->fontMetrics().elidedText(szText, Qt::ElideRight, nWidth));
}

void showOutputFolder(QLabel *lpLabel, const QString &szFolder)
{
    // A folder nobody chose shows as an empty label.
    const QString szText =
        szFolder.isEmpty() ? QString() : OutputFolderText::shownText(OutputFolderText::runFolder(szFolder));
    OutputFolderText::showIn(lpLabel, szText);
}

// Empty stays empty, because refreshPanels() tests the result to tell whether a rule file is
// chosen.
QString nativeAbsolutePath(const QString &szPath)
{
    return szPath.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(szPath).absoluteFilePath());
}

// Ends in a semicolon because setNumberOnlyMode() appends the color declaration directly to it.
const char kEditBaseNameStyle[] = "background-color: rgb(255, 255, 255);font: 25 11pt 'Microsoft YaHei';"
                                  "font-weight: 400;padding-left: 4px;padding-right: 4px;";
}

void CFramelessWindow::refreshOperationBar()
{
    OperParam *lpRec = currentOperParam();
    if (!lpRec)
        return;
    const EmBusinessType t = operParamStore().businessType;
    const CQFileRowStore *lpModel = currentFileModel();
    // A missing model counts as an empty list.
    const int n = lpModel ? lpModel->rowCount() : 0;
    // The bar uses only the undo state, the save type and the output folder, so no error model is
    // needed.
    const CPanelRecordView stView = panelRecordView(*lpRec, nullptr);
    const COperationBarState st = operationBarState(t, n, stView.undoAvailable);

    showSaveStrip(st.saveStripShown);
    if (isRenameBusiness(t)) {
        showOutputFolder(ui->labelSaveToDir, stView.saveToDir);
        // The enum code serves directly as the combo box index, so the items have to stand in the
        // order of the codes.
        ui->comboSaveAsTypeSwitch->setCurrentIndex(stView.saveAsType);
    }
    ui->btnStartOperation->setText(tr(st.startText));
    ui->btnStartOperation->setEnabled(st.startEnabled);
    ui->btnRenameTip->setVisible(st.renameTipShown);
    // The count says what the list holds.
    ui->label_8->setText(listsFolders(t) ? tr("folder") : tr("file"));
    ui->labelFileCount->setText(QString::number(n));
    ui->btnAddFile->setVisible(st.addFileShown);
    ui->btnAddDir->setVisible(st.addDirShown);
    ui->btnUndo->setVisible(st.undoShown);
    ui->btnUndo->setEnabled(st.undoEnabled);
    ui->btnClearFileList->setVisible(st.clearShown);
    ui->divFileList->setCurrentIndex(st.listPage);
}

void CFramelessWindow::refreshPanels()
{
    OperParam *lpRec = currentOperParam();
    if (!lpRec)
        return;
    const EmBusinessType t = operParamStore().businessType;
    const int s = currentSettingType();
    const CPanelRecordView stView = panelRecordView(*lpRec, currentRuleCheckModel());

    // The rule-file status block speaks only while the import setting is chosen.
    CRuleFileStatus stStatus;
    if (!stView.ruleFilePath.isEmpty() && s == codeOf(EmSettingType::Import))
        stStatus = ruleFileStatus(stView.status);
    // With no picture the icon keeps its last style sheet.
    if (!stStatus.picture.isEmpty())
        ui->labelRuleFileCheckStatusIcon->setStyleSheet(QStringLiteral("border-image: url(%1)").arg(stStatus.picture));
    ui->labelRuleFileCheckStatusMsg->setText(stStatus.firstLine);
    // Has to be set before layoutSettingPanels() runs, which reads this label's text to learn
    // whether there is a second line.
    ui->labelRuleFileCheckStatusMsg_2->setText(stStatus.secondLine);
    ui->labelRuleFileCheckStatusMsg->setHidden(stStatus.firstLine.isEmpty());
    ui->labelRuleFileCheckStatusMsg_2->setHidden(stStatus.secondLine.isEmpty());
    ui->divRuleFileCheck->setVisible(stStatus.shown);
    ui->divRuleFileCheckList->setVisible(stStatus.listShown);

    layoutSettingPanels();

    CSectionInputs stIn;
    stIn.businessType = t;
    stIn.settingType = s;
    // The special delete type is recognised by its place at the end: with four items it is index
    // 3. An item appended after it would take over that role, here and in layoutSettingPanels().
    stIn.deleteTypeOnLastItem =
        ui->comboBaseNameDeleteTypeSwitch->currentIndex() == ui->comboBaseNameDeleteTypeSwitch->count() - 1;
    stIn.ruleType = stView.ruleType;
    stIn.createType = stView.createType;
    // The fields are optional. Those left unset for this combination of inputs keep their widgets
    // as the previous refresh left them.
    const CSectionVisibility stShow = sectionVisibility(stIn);
    applyShown(ui->divSettingType, stShow.settingType);
    applyPage(ui->divSettingTypeSwitch, stShow.settingTypePage);
    applyShown(ui->divEditBaseName, stShow.editBaseName);
    applyShown(ui->divBaseNameSpecialDelete, stShow.baseNameSpecialDelete);
    applyShown(ui->divBaseNameConvert, stShow.baseNameConvert);
    applyShown(ui->divSeqNumSetting, stShow.seqNumSetting);
    applyPage(ui->divSeqNumDateTimeType, stShow.seqNumDateTimeTypePage);
    applyShown(ui->divFileAttrSetting, stShow.fileAttrSetting);
    applyShown(ui->divExtNameSetting, stShow.extNameSetting);
    applyShown(ui->divImportRuleFile, stShow.importRuleFile);
    applyShown(ui->divSwapBaseName, stShow.swapBaseName);
    // Moved before the rename branch below reads this index to pick the sample.
    if (stShow.ruleTypeIndex)
        ui->comboRuleTypeSwicth->setCurrentIndex(*stShow.ruleTypeIndex);
    applyPage(ui->divRuleFileCheckListSwitch, stShow.ruleCheckListPage);
    applyShown(ui->divExtractContent, stShow.extractContent);
    applyShown(ui->divExtractFileNameParam, stShow.extractContent);
    applyShown(ui->divExtractExtName, stShow.extractExtName);
    applyShown(ui->divCreateFileParam, stShow.createFileParam);
    applyShown(ui->divCreateFileNum, stShow.createFileNum);
    applyShown(ui->divCreateFileOutputFileName, stShow.createFileOutputFileName);
    applyShown(ui->divCreateFileTemplateFile, stShow.createFileTemplateFile);

    // Both boxes count, because "only" can stay ticked while numbering is off. Numbering off with
    // "only" ticked gives false.
    const bool blNumberOnly = ui->checkSeqNum->isChecked() && ui->checkSeqNumOnly->isChecked();
    if (isRenameBusiness(t)) {
        ui->labelBaseNameDeleteOrder->setText(
            ui->comboBaseNameDeletePosSwitch->currentIndex() == 1 ? tr("个字符向左删除") : tr("个字符向右删除"));
        // Relies on the numeric order of the setting codes: only settings below Replace can lock
        // the name fields, the others always pass false.
        setNumberOnlyMode(s < codeOf(EmSettingType::Replace) && blNumberOnly);
        showRuleFileSample(ui->comboRuleTypeSwicth->currentIndex() == 1);
    } else if (isTimeBusiness(t)) {
        ui->editFileAttrCreateTime->setEnabled(ui->checkFileAttrCreateTime->isChecked());
        ui->editFileAttrModificationTime->setEnabled(ui->checkFileAttrModificationTime->isChecked());
    } else if (t == BusinessExtractFile || t == BusinessExtractDir) {
        showOutputFolder(ui->labelExtractFileNameOutputDir, stView.exportDir);
        const bool blFolders = listsFolders(t);
        ui->checkExtractFilePath->setText(blFolders ? tr("Extract folder path") : tr("Extract file path"));
        ui->checkExtractFileCreateTime->setText(blFolders ? tr("Extract folder create time")
                                                          : tr("Extract file create time"));
        ui->checkExtractFileModificationTime->setText(blFolders ? tr("Extract folder modification time")
                                                                : tr("Extract file modification time"));
    } else if (t == BusinessCreateFile) {
        showOutputFolder(ui->labelCreateFileOutputDir, stView.createDir);
        showCreateTemplate(stView.createType, stView.createTemplate);
        // For creation only the Custom setting can lock the name fields.
        setNumberOnlyMode(s == codeOf(EmSettingType::Custom) && blNumberOnly);
        showRuleFileSample(false);
    }

    ui->divSeqNumOffset->setVisible(checkedGroupId(numberPosGroup) == codeOf(EmNumPos::AtIndex));
    ui->divSeqNumOffset->setCurrentIndex(checkedGroupId(numberPosGroup) == codeOf(EmNumPos::AtIndex) ? 1 : 0);
    // Button ids start at 1 and pages at 0, so id 3 opens page 2. An id of 0 or less, as when
    // nothing is checked, keeps the current page.
    if (checkedGroupId(numberTypeGroup) > 0)
        ui->divSeqNumParam->setCurrentIndex(checkedGroupId(numberTypeGroup) - 1);
    ui->divExtNameParam->setCurrentIndex(checkedGroupId(extOperGroup) == codeOf(EmRuleKind::NewText) ? 0 : 1);
    ui->divBaseNameInsertPosParam->setVisible(checkedGroupId(insertPosGroup) == codeOf(EmPosMode::AtIndex));
    ui->divBaseNameDeleteParam->setCurrentIndex(checkedGroupId(deleteWayGroup) == 7 ? 0 : 1);
    ui->divRuleFileSampleTip->setVisible(ui->btnImportRuleFileTip->isChecked());
    ui->divRuleTypeSwitch->setVisible(isRenameBusiness(t));

    const QString szRuleFile = nativeAbsolutePath(stView.ruleFilePath);
    // Page 0 stands for no file, the last page for a chosen one.
    ui->divSelectRuleFile->setCurrentIndex(szRuleFile.isEmpty() ? 0 : ui->divSelectRuleFile->count() - 1);
    ui->labelCurrentRuleFilePath->setToolTip(szRuleFile);
    // Only the file name is shown, cut to the width the label has at this moment. A later change
    // of width needs another refresh.
    showElided(ui->labelCurrentRuleFilePath, QFileInfo(szRuleFile).fileName(), ui->labelCurrentRuleFilePath->width());

    setNumberingEnabled(ui->checkSeqNum->isChecked());
    setExtensionRuleEnabled(ui->checkExtName->isChecked());
    updateSpinBoxLimits();
    ui->divWorkbench->update();
}

void CFramelessWindow::showSaveStrip(bool blShown)
{
    ui->divFileInfoListBottom->setVisible(blShown);
    // The list takes all the height there is; without the strip under it, a
    // band keeps the panel's rounded corner in view.
    ui->listSpacer_16->changeSize(0, blShown ? 0 : 15, QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A spacer's new size takes effect only once its layout is invalidated.
    ui->divFileInfoList->layout()->invalidate();
}

void CFramelessWindow::showRuleFileSample(bool blByMatch)
{
    ui->btnImportRuleFileTip->setText(blByMatch ? QStringLiteral("查看匹配重命名表格填写示例")
                                                : QStringLiteral("查看顺序重命名表格填写示例"));
    // The image is picked by number: matching loads sample-1, sequential order loads sample-0.
    ui->divRuleFileSampleTipImage->setStyleSheet(
        QStringLiteral("border-image: url(:/theme_default/imgs/index/bg_rule_file_sample-%1.png);")
            .arg(blByMatch ? 1 : 0));
}

void CFramelessWindow::showCreateTemplate(int nCreateType, const QString &szTemplate)
{
    const QString szPath = QDir::toNativeSeparators(szTemplate);
    QLabel *lpLabel = ui->labelCreateFileOutputTemplateFile;
    ui->btnChangeCreateFileTemplateFile->setHidden(szPath.isEmpty());
    // The label gives up 32 pixels, 218 down to 186, while the change button is shown. This comes
    // before the text is elided, since that uses the new width.
    lpLabel->setFixedWidth(szPath.isEmpty() ? 218 : 186);
    lpLabel->setStyleSheet(
        QStringLiteral("QLabel{    background-color: #FFFFFF;    border-radius: 4px;    border: 1px "
                       "solid rgba(221, 221, 221, 0.7);    padding-left: 4px;    padding-right: "
                       "4px;    color: %1;}")
            .arg(szPath.isEmpty() ? QStringLiteral("rgb(127, 127, 127)") : QStringLiteral("#3A3A3A")));
    if (szPath.isEmpty()) {
        ui->divCreateFileTemplateFileEmptyTip->setHidden(nCreateType == codeOf(EmCreateType::Folder));
        // Clears the path a former template may have left.
        lpLabel->setToolTip(QString());
        showElided(lpLabel, tr("Click to import template file"), lpLabel->width() - 8);
    } else {
        ui->divCreateFileTemplateFileEmptyTip->hide();
        lpLabel->setToolTip(szPath);
        // The 8 pixels are the 4 of padding on each side set in the style above, so a 186 pixel
        // label leaves 178 for the path.
        showElided(lpLabel, szPath, lpLabel->width() - 8);
    }
}

// Takes its own copy of the record and reads the buttons and combo boxes directly. The status
// labels must already hold their current texts.
void CFramelessWindow::layoutSettingPanels()
{
    OperParam *lpRec = currentOperParam();
    if (!lpRec)
        return;
    const CPanelRecordView stView = panelRecordView(*lpRec, currentRuleCheckModel());

    CPanelLayoutInputs stIn;
    stIn.businessType = operParamStore().businessType;
    stIn.settingType = currentSettingType();
    stIn.sampleTipShown = ui->btnImportRuleFileTip->isChecked();
    stIn.ruleTypeIndex = ui->comboRuleTypeSwicth->currentIndex();
    stIn.ruleStatusShown = !stView.ruleFilePath.isEmpty() && ruleFileStatusShown(stView.status);
    stIn.statusSecondLine = !ui->labelRuleFileCheckStatusMsg_2->text().isEmpty();
    // Listed errors count only if rows were read, so entries in the error model do not make room
    // for a list when there are none.
    stIn.errorsListed = stView.status.rowsRead > 0 && stView.status.errorsListed;
    stIn.numPosId = checkedGroupId(numberPosGroup);
    stIn.numTypeId = checkedGroupId(numberTypeGroup);
    stIn.extOperId = checkedGroupId(extOperGroup);
    stIn.insertPosId = checkedGroupId(insertPosGroup);
    stIn.deleteTypeOnLastItem =
        ui->comboBaseNameDeleteTypeSwitch->currentIndex() == ui->comboBaseNameDeleteTypeSwitch->count() - 1;
    stIn.deleteWayId = checkedGroupId(deleteWayGroup);
    stIn.createType = stView.createType;
    stIn.templateSet = !stView.createTemplate.isEmpty();
    const CPanelLayout stLayout = settingPanelLayout(stIn);

    ui->lineImportRuleFile->setFixedHeight(stLayout.importLineHeight);
    ui->verticalSpacer_736->changeSize(0, stLayout.sampleSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Needed for the changed spacer height to be taken up.
    ui->divImportRuleFile->layout()->invalidate();
    if (stLayout.sampleTipContentHeight)
        ui->divRuleFileSampleTipContent->setFixedHeight(*stLayout.sampleTipContentHeight);
    ui->divSeqNumPos->setFixedSize(kSettingSectionWidth, stLayout.seqNumPosHeight);
    ui->divSeqNumParam->setFixedSize(kSettingSectionWidth, stLayout.seqNumParamHeight);
    if (stLayout.baseNamePage) {
        // Indexed by the value of baseNamePage, so the order must match that enumeration: value 2
        // opens the Replace page.
        QWidget *const lpPages[] = {ui->pageEditBaseNameCustom, ui->pageEditBaseNameInsert, ui->pageEditBaseNameReplace,
                                    ui->pageEditBaseNameDelete};
        ui->divEditBaseName->setCurrentWidget(lpPages[static_cast<int>(*stLayout.baseNamePage)]);
    }
    // Indexed by the section value of each place, so the order is fixed: value 6 is
    // divRuleFileCheck. A new section needs its entry at the matching position.
    QWidget *const lpSections[] = {ui->divEditBaseName,         ui->divBaseNameConvert, ui->divSeqNumSetting,
                                   ui->divSwapBaseName,         ui->divExtNameSetting,  ui->divImportRuleFile,
                                   ui->divRuleFileCheck,        ui->divFileAttrSetting, ui->divExtractContent,
                                   ui->divExtractFileNameParam, ui->divCreateFileParam};
    // Sections are positioned by hand at x 0 and full section width. One that is not among the
    // places keeps its former geometry.
    for (const CSectionPlace &stPlace : stLayout.places)
        lpSections[static_cast<int>(stPlace.section)]->setGeometry(0, stPlace.y, kSettingSectionWidth, stPlace.height);
    // The scroll range follows this height. Unset, it stays as it was.
    if (stLayout.contentsHeight)
        ui->scrollAreaWidgetContents->setFixedHeight(*stLayout.contentsHeight);
}

void CFramelessWindow::setExtensionRuleEnabled(bool blEnabled)
{
    ui->divExtNameParam->setEnabled(blEnabled);
    ui->divExtNameTypeSwitch->setEnabled(blEnabled);
}

// The checkSeqNum box itself is left out, so numbering can be switched on again. Disabling does
// not clear checkSeqNumOnly.
void CFramelessWindow::setNumberingEnabled(bool blEnabled)
{
    // A braced list in a range-for needs a single element type, hence the casts of the subclasses
    // to QWidget.
    for (QWidget *lpWidget :
         {static_cast<QWidget *>(ui->divSeqNumParam), ui->divSeqNumPos, static_cast<QWidget *>(ui->divSeqNumOffset),
          ui->divSeqNumPosSwitch, static_cast<QWidget *>(ui->checkSeqNumOnly), ui->divSeqNumTypeSwitch})
        lpWidget->setEnabled(blEnabled);
}

// Called by refreshPanels() for renaming and creation only. Other operations leave the last state
// standing.
void CFramelessWindow::setNumberOnlyMode(bool blNumberOnly)
{
    ui->divEditBaseName->setEnabled(!blNumberOnly);
    ui->divSeqNumPos->setEnabled(!blNumberOnly);
    ui->divCreateFileOutputFileName->setEnabled(!blNumberOnly);
    // setStyleSheet() replaces the whole sheet, so the base style is repeated with the color: grey
    // while locked, dark otherwise.
    const QString szStyle = QLatin1String(kEditBaseNameStyle) +
                            (blNumberOnly ? QLatin1String("color: #C2C2C2") : QLatin1String("color: #222222"));
    ui->editBaseNameNew->setStyleSheet(szStyle);
    ui->editBaseNameInsertInsert->setStyleSheet(szStyle);
}
