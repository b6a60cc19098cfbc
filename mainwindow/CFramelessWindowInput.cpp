/*
 * Carries a change in a rule widget through to the lists. A slot first drops what needs no work,
 * such as a refused text or an index it has already handled, then has a collect function take the
 * panel into the parameter record, and refreshes panels and new names after that. Where the
 * numbers themselves change, numbering is restarted before the names are refreshed. Records
 * written here are held under CRecordLock just for the assignment. The business type in
 * operParamStore() decides which list is refreshed, so a task switch sets it before the rest.
 */
#include "CFramelessWindow.h"

#include "CRuleTextFilter.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "RecordRelease.h"
#include "myToolTips.h"
#include "ui_CFramelessWindow.h"

#include <QButtonGroup>
#include <QTimer>

// The rule panels' slots: texts that become part of names are filtered as they
// are typed, every change is collected into the current record, and what
// depends on it is refreshed. The same slots run while the settings file is
// loaded and while the settings are reset, since those set the widgets.

namespace {
// Fixes the moment that date numbers are made from, so refreshes between two calls work from one
// time instead of reading the clock again. Does nothing without a current record.
void setReferenceTime(OperParam *lpRec)
{
    if (!lpRec)
        return;
    const CRecordLock locker(*lpRec);
    lpRec->refDateTime = QDateTime::currentDateTime();
}
}

// Tells whether a slot already handled this value, and remembers it if not. The memory starts at
// -1: a first index 0 is stored and gives false, a second 0 gives true, and a first -1 counts as a
// repeat. It is kept per slot name and not per task, so each slot must pass a name of its own.
bool CFramelessWindow::sameAsLastValue(const char *szSlot, int nValue)
{
    auto it = lastPanelValues.find(szSlot);
    if (it == lastPanelValues.end())
        it = lastPanelValues.insert(szSlot, -1);
    if (*it == nValue)
        return true;
    *it = nValue;
    return false;
}

// Refreshes the names of the current task, if it makes names at all; on the time and extraction
// pages this does nothing. blRecount is passed on, and callers set it when the numbers themselves
// have changed.
void CFramelessWindow::refreshNewNames(bool blRecount)
{
    const EmBusinessType nType = operParamStore().businessType;
    if (isRenameBusiness(nType))
        updatePreview(blRecount);
    else if (nType == BusinessCreateFile)
        updateCreatePreview(blRecount);
}

// The common end of the combo and radio slots for base name rules. blEveryTable is true for number
// settings, which file creation uses too; the insert and delete choices pass false and refresh the
// rename preview alone.
void CFramelessWindow::baseNameChoiceChanged(bool blEveryTable)
{
    collectBaseNameParams();
    refreshPanels();
    if (blEveryTable)
        refreshNewNames(false);
    else
        updatePreview(false);
}

void CFramelessWindow::showRuleTextTip(QWidget *lpField, const QString &szText, QTimer *lpTimer, int nMs)
{
    if (!illegalNameTip || !illegalInputTipEnabled)
        return;
    illegalNameTip->setWordWrap(true);
    illegalNameTip->setText(szText);
    illegalNameTip->setModal(false);
    // Sized before it is placed, because the position is worked out from its height: with a height
    // of 69, a field at screen y 400 puts the tip at y 331.
    illegalNameTip->resize(202, 69);
    // Just above the field.
    const QPoint stPos = lpField->parentWidget()->mapToGlobal(lpField->pos());
    illegalNameTip->move(stPos.x(), stPos.y() - illegalNameTip->height());
    // A running timer is not restarted, so more refused keystrokes do not prolong the tip's time.
    if (lpTimer && !lpTimer->isActive())
        lpTimer->start(nMs);
    illegalNameTip->show();
}

void CFramelessWindow::hideRuleTextTip()
{
    if (illegalNameTip && !illegalNameTip->isHidden())
        illegalNameTip->close();
}

// Returns true just for Accept, when the caller may collect the text. Settle also clears the tip
// but returns false, so nothing is collected or refreshed for it. For the other verdicts the field
// is rewritten, and the change signal this raises brings the new text back here in a nested call,
// whose own verdict decides whether it is collected.
bool CFramelessWindow::filterRuleText(QWidget *lpField, CRuleTextFilter &stFilter, const QString &szText, int nCursor,
                                      const std::function<void(const QString &, int)> &fnSetText,
                                      const QString &szTip, QTimer *lpTipTimer, int nTipMs)
{
    const CRuleTextFilter::Verdict stVerdict = stFilter.check(szText, nCursor);
    switch (stVerdict.action) {
    case CRuleTextFilter::EmAction::Accept:
    case CRuleTextFilter::EmAction::Settle:
        hideRuleTextTip();
        return stVerdict.action == CRuleTextFilter::EmAction::Accept;
    case CRuleTextFilter::EmAction::Replace:
    case CRuleTextFilter::EmAction::Refuse:
    case CRuleTextFilter::EmAction::RefuseWithTip:
        // The field's change notification comes back to the filter with this text.
        fnSetText(stVerdict.text, stVerdict.cursor);
        // Shown after the text is set: the nested call closes the tip when it accepts or settles
        // the text, so a tip shown earlier would vanish at once.
        if (stVerdict.action == CRuleTextFilter::EmAction::RefuseWithTip)
            showRuleTextTip(lpField, szTip, lpTipTimer, nTipMs);
        return false;
    }
    return false;
}

bool CFramelessWindow::filterLineEdit(QLineEdit *lpEdit, int nLimit, const QString &szText)
{
    // One filter per field, made on first use and kept. nLimit counts on that first call alone; a
    // later call with another limit keeps the old filter. The nested call that setText() causes
    // finds the entry in place, so nothing is inserted for this field while the reference to its
    // filter is in use.
    auto it = ruleTextFilters.find(lpEdit);
    if (it == ruleTextFilters.end())
        it = ruleTextFilters.insert(lpEdit, CRuleTextFilter(nLimit));
    const auto fnSetText = [lpEdit](const QString &szNew, int nCursor) {
        lpEdit->setText(szNew);
        // Comes after setText(), which moves the cursor to the end.
        lpEdit->setCursorPosition(nCursor);
    };
    return filterRuleText(lpEdit, *it, szText, lpEdit->cursorPosition(), fnSetText,
                          CRuleTextFilter::tipText(tr("The file name cannot contain any of the following characters:")),
                          tipCloseTimer, 2000);
}

// Qt connects slots named on_object_signal by that name when the form is set up, so renaming such
// a slot cuts its connection while the code still builds. The collect call waits for the filter's
// consent, since the field may hold a text that is about to be replaced.
void CFramelessWindow::on_editExtNameNew_textChanged(QString szText)
{
    if (filterLineEdit(ui->editExtNameNew, 30, szText)) {
        collectExtNameParams();
        updatePreview(false);
    }
}

void CFramelessWindow::on_editExtNameSearch_textChanged(QString szText)
{
    if (filterLineEdit(ui->editExtNameSearch, 30, szText)) {
        collectExtNameParams();
        updatePreview(false);
    }
}

void CFramelessWindow::on_editExtNameReplace_textChanged(QString szText)
{
    if (filterLineEdit(ui->editExtNameReplace, 30, szText)) {
        collectExtNameParams();
        updatePreview(false);
    }
}

void CFramelessWindow::on_editCreateFileOutputFileName_textChanged(QString szText)
{
    // This name belongs to file creation, so the create list is refreshed and not the rename
    // preview.
    if (filterLineEdit(ui->editCreateFileOutputFileName, 231, szText)) {
        collectBaseNameParams();
        updateCreatePreview(false);
    }
}

void CFramelessWindow::on_editExtractOutputFileName_textChanged(QString szText)
{
    // Names the output file of an extraction and is part of no listed name, so there is no preview
    // to refresh.
    if (filterLineEdit(ui->editExtractOutputFileName, 231, szText))
        collectExtractParams();
}

void CFramelessWindow::on_editBaseNameSearch_textChanged(QString szText)
{
    if (filterLineEdit(ui->editBaseNameSearch, 32767, szText)) {
        collectBaseNameParams();
        updatePreview(false);
    }
}

void CFramelessWindow::on_editBaseNameReplace_textChanged(QString szText)
{
    if (filterLineEdit(ui->editBaseNameReplace, 256, szText)) {
        collectBaseNameParams();
        updatePreview(false);
    }
}

void CFramelessWindow::on_editBaseNameSeparator_textChanged(QString)
{
    // The separator goes to the record as typed, without the text filter.
    collectConvertParams();
    updatePreview(false);
}

void CFramelessWindow::saveAsTypeChanged(int nIndex)
{
    if (sameAsLastValue("saveAsTypeChanged", nIndex))
        return;
    // The file and folder rename pages share this combo, so both records take the mode, each
    // locked in its turn. The index is used as the enum's code, which ties the order of the
    // combo's entries to EmSaveAsType.
    for (OperParam *lpRec : {&renameFileParam(), &renameDirParam()}) {
        const CRecordLock locker(*lpRec);
        lpRec->saveAsType = fromCode<EmSaveAsType>(nIndex);
    }
    // Renaming in place needs no folder.
    ui->btnOpenSaveToDir->setVisible(nIndex != 0);
    ui->divChangeSaveToDir->setVisible(nIndex != 0);
    // The targets are now elsewhere, and so are their clashes.
    refreshNextRun(NextRunRows::EmChange::SaveMode);
}

void CFramelessWindow::businessTypeChanged(int nId, bool blChecked)
{
    // A page switch arrives twice, once for the button that went off and once for the one that
    // came on; the second does the work.
    if (!blChecked)
        return;
    const EmBusinessType nType = businessTypeOf(nId);
    // Set first, because the helpers called below ask the store for the current task.
    operParamStore().businessType = nType;
    if (isRenameBusiness(nType)) {
        collectConvertParams();
    } else if (isTimeBusiness(nType)) {
        const QDateTime stNow = QDateTime::currentDateTime();
        // Setting the editors emits dateTimeChanged when the time differs. Those slots raise the
        // edit stamps and refresh the time preview, and they act on the task set above.
        ui->editFileAttrCreateTime->setDateTime(stNow);
        ui->editFileAttrModificationTime->setDateTime(stNow);
    } else if (nType == BusinessExtractFile || nType == BusinessExtractDir) {
        collectExtractParams();
    }
    collectBaseNameParams();
    collectExtNameParams();
    refreshPanels();
    if (isRenameBusiness(nType) || nType == BusinessCreateFile) {
        // Date numbers show the time the type was chosen.
        setReferenceTime(currentOperParam());
        restartNumbering(currentOperParam(), true);
    }
    if (isRenameBusiness(nType)) {
        updatePreview(true);
    } else if (nType == BusinessCreateFile) {
        // Collected first, since the count read next comes from the record. With a count of 10 and
        // 3 rows in the list, the row count is set to 10; with 10 rows already there, just the
        // names are made anew.
        collectCreateFileParams();
        const int nCount = createFileParam().createCount;
        if (fileModel(BusinessCreateFile)->rowCount() == nCount)
            updateCreatePreview(true);
        else
            setCreateRowCount(nCount, true);
    } else if (isTimeBusiness(nType)) {
        refreshTimePreview();
    }
    refreshOperationBar();
}

// Starts the rules afresh for the newly chosen setting type. The task is taken from the store and
// not from the group that sent the signal: toggling a create-file button while a rename page is
// current works on the rename record.
void CFramelessWindow::settingTypeChanged(int nId, bool blChecked)
{
    Q_UNUSED(nId)
    if (!blChecked)
        return;
    const EmBusinessType nType = operParamStore().businessType;
    if (OperParam *lpRec = currentOperParam()) {
        // Drops the flags of the former setting type before the panels are collected again. The
        // lock ends with this block, before the record is passed on to restartNumbering().
        const CRecordLock locker(*lpRec);
        lpRec->ruleFlags = RuleFlags();
    }
    restartNumbering(currentOperParam(), true);
    if (isRenameBusiness(nType)) {
        collectConvertParams();
        collectBaseNameParams();
        collectExtNameParams();
        updatePreview(true);
        (nType == BusinessRenameFile ? ui->renameFileView : ui->renameDirView)->viewport()->update();
    } else if (nType == BusinessCreateFile) {
        collectCreateFileParams();
        setCreateRowCount(createFileParam().createCount, true);
        refreshOperationBar();
    }
    refreshPanels();
}

// Number settings refresh through baseNameChoiceChanged(true), so the create list follows them as
// well as the rename lists.
void CFramelessWindow::randomStrTypeChanged(int nIndex)
{
    if (!sameAsLastValue("randomStrTypeChanged", nIndex))
        baseNameChoiceChanged(true);
}

void CFramelessWindow::renameFileSeqNumDateTimeTypeChanged(int nIndex)
{
    if (sameAsLastValue("renameFileSeqNumDateTimeTypeChanged", nIndex))
        return;
    // Taken before the names are refreshed, so the new date format shows the time of this choice.
    setReferenceTime(currentOperParam());
    baseNameChoiceChanged(true);
}

void CFramelessWindow::createFileSeqNumDateTimeTypeChanged(int nIndex)
{
    if (sameAsLastValue("createFileSeqNumDateTimeTypeChanged", nIndex))
        return;
    setReferenceTime(currentOperParam());
    baseNameChoiceChanged(true);
}

void CFramelessWindow::seqNumDateTimeStyleChanged(int nIndex)
{
    if (!sameAsLastValue("seqNumDateTimeStyleChanged", nIndex))
        baseNameChoiceChanged(true);
}

void CFramelessWindow::specificDeletedTypeChanged(int nIndex)
{
    if (!sameAsLastValue("specificDeletedTypeChanged", nIndex))
        baseNameChoiceChanged(false);
}

void CFramelessWindow::specificDeletePosTypeChanged(int nIndex)
{
    if (!sameAsLastValue("specificDeletePosTypeChanged", nIndex))
        baseNameChoiceChanged(false);
}

void CFramelessWindow::wordCaseTypeChanged(int nIndex)
{
    if (sameAsLastValue("wordCaseTypeChanged", nIndex))
        return;
    collectConvertParams();
    updatePreview(false);
}

void CFramelessWindow::simTraSwitchChanged(int nIndex)
{
    if (sameAsLastValue("simTraSwitchChanged", nIndex))
        return;
    collectConvertParams();
    updatePreview(false);
}

void CFramelessWindow::chinesePinyinSwitchChange(int nIndex)
{
    if (sameAsLastValue("chinesePinyinSwitchChange", nIndex))
        return;
    collectConvertParams();
    // The conversion is collected before the base name rules and the spin box bounds, as both come
    // after the pinyin choice they may depend on.
    collectBaseNameParams();
    // Pinyin changes the bounds of the positions.
    updateSpinBoxLimits();
    updatePreview(false);
}

void CFramelessWindow::ruleTypeSwitchChange(int nIndex)
{
    if (sameAsLastValue("ruleTypeSwitchChange", nIndex))
        return;
    // Both rename records take the rule file type, whichever of the two pages is current.
    for (OperParam *lpRec : {&renameFileParam(), &renameDirParam()}) {
        const CRecordLock locker(*lpRec);
        lpRec->ruleFileType = fromCode<EmRuleType>(nIndex);
    }
    collectBaseNameParams();
    updatePreview(false);
    refreshPanels();
}

void CFramelessWindow::createFileTypeChanged(int nIndex)
{
    if (sameAsLastValue("createFileTypeChanged", nIndex))
        return;
    collectCreateFileParams();
    refreshPanels();
    updateCreatePreview(false);
}

void CFramelessWindow::extractOutputTypeChange(int nIndex)
{
    if (sameAsLastValue("extractOutputTypeChange", nIndex))
        return;
    collectExtractParams();
}

void CFramelessWindow::numberPosChanged(int nId)
{
    if (sameAsLastValue("numberPosChanged", nId))
        return;
    // Moving the number leaves its value alone, so numbering is not restarted and the refresh asks
    // for no recount.
    updateSeqNumParams();
    refreshPanels();
    refreshNewNames(false);
}

void CFramelessWindow::numberTypeChanged(int nId)
{
    if (sameAsLastValue("numberTypeChanged", nId))
        return;
    // Another type of number begins its sequence again and takes a new reference time. Both are
    // done before the refresh, which asks for a recount.
    restartNumbering(currentOperParam());
    setReferenceTime(currentOperParam());
    updateSeqNumParams();
    refreshPanels();
    refreshNewNames(true);
}

void CFramelessWindow::extNameOperTypeChanged(int nId)
{
    if (sameAsLastValue("extNameOperTypeChanged", nId))
        return;
    collectExtNameParams();
    refreshPanels();
    updatePreview(false);
}

void CFramelessWindow::insertNamePosChanged(int nId)
{
    if (!sameAsLastValue("insertNamePosChanged", nId))
        baseNameChoiceChanged(false);
}

void CFramelessWindow::deleteNameWayChanged(int nId)
{
    if (!sameAsLastValue("deleteNameWayChanged", nId))
        baseNameChoiceChanged(false);
}

void CFramelessWindow::extractExtNameOrNot(int nValue)
{
    if (sameAsLastValue("extractExtNameOrNot", nValue))
        return;
    collectExtNameParams();
}

void CFramelessWindow::onCheckBoxStateChanged(int iState)
{
    // Identifies the box by sender(), so this works when called through a signal; a direct call
    // has no sender and would collect nothing.
    QObject *lpBox = sender();
    if (lpBox == ui->checkFileAttrCreateTime) {
        // The time boxes leave early: their handlers refresh the time preview themselves, and the
        // name refresh at the end has no part in it.
        onCheckFileAttrCreateTimeStateChanged(iState);
        return;
    }
    if (lpBox == ui->checkFileAttrModificationTime) {
        onCheckFileAttrModificationTimeStateChanged(iState);
        return;
    }
    // Just switching numbers on or off restarts the sequence. checkSeqNumOnly keeps the numbers as
    // they are and changes the names around them.
    const bool blRenumber = lpBox == ui->checkSeqNum;
    if (blRenumber) {
        setReferenceTime(currentOperParam());
        restartNumbering(currentOperParam());
    }
    if (lpBox == ui->checkSeqNum || lpBox == ui->checkSeqNumOnly) {
        updateSeqNumParams();
    } else if (lpBox == ui->checkExtName) {
        collectBaseNameParams();
        collectExtNameParams();
    } else if (lpBox == ui->checkExtractExtName || lpBox == ui->checkExtractFilePath
               || lpBox == ui->checkExtractFileCreateTime || lpBox == ui->checkExtractFileModificationTime) {
        collectExtractParams();
    }
    refreshPanels();
    refreshNewNames(blRenumber);
}

// Records a change of one of the two times. blCreated picks the counter, so an edit of the created
// time leaves the stamp of the modified time as it was.
void CFramelessWindow::raiseTimeEditStamp(bool blCreated)
{
    // The cast gives null when there is no current record or it is not one for time changes; no
    // stamp is raised then, but the panel is still collected.
    if (auto *lpRec = dynamic_cast<TimeAttrOperParam *>(currentOperParam())) {
        const CRecordLock locker(*lpRec);
        // Times typed into cells before this change no longer apply.
        ++(blCreated ? lpRec->createdEditStamp : lpRec->modifiedEditStamp);
    }
    collectFileAttrParams();
    refreshTimePreview();
}

// Marks the rows of the current time list as not yet run. Does nothing while the preview is
// suspended or another kind of task is current.
void CFramelessWindow::pendTimeRows()
{
    const EmBusinessType nType = operParamStore().businessType;
    if (!previewSuspended && isTimeBusiness(nType))
        NextRunRows::makeAllPending(*fileModel(nType), FileTableLayout::Time::Status);
}

void CFramelessWindow::onCheckFileAttrCreateTimeStateChanged(int)
{
    raiseTimeEditStamp(true);
    // Another set of times to write: no row's last outcome tells the next run's.
    pendTimeRows();
    refreshPanels();
}

void CFramelessWindow::onCheckFileAttrModificationTimeStateChanged(int)
{
    raiseTimeEditStamp(false);
    pendTimeRows();
    refreshPanels();
}

void CFramelessWindow::on_editFileAttrCreateTime_dateTimeChanged(QDateTime)
{
    raiseTimeEditStamp(true);
    // An unchecked time is not among those to write, so editing it leaves the rows' last outcomes
    // standing.
    if (ui->checkFileAttrCreateTime->isChecked())
        pendTimeRows();
}

void CFramelessWindow::on_editFileAttrModificationTime_dateTimeChanged(QDateTime)
{
    raiseTimeEditStamp(false);
    if (ui->checkFileAttrModificationTime->isChecked())
        pendTimeRows();
}

void CFramelessWindow::onSpinBoxValueChanged(int iVal)
{
    auto *lpBox = qobject_cast<QSpinBox *>(sender());
    if (!lpBox)
        return;
    // The boxes whose values are checked against logical bounds. The two delete boxes are not
    // among them, but are still handled further down.
    const QList<QSpinBox *> stRanged = {ui->spinSeqNumPosOffset,      ui->spinSeqNumStart,
                                        ui->spinSeqNumDigit,          ui->spinSeqNumStep,
                                        ui->spinSeqNumStartAlphabet,  ui->spinSeqNumStepAlphabet,
                                        ui->spinSeqNumRandomStrDigit, ui->spinBaseNameInsertOffset,
                                        ui->spinCreateFileNum};
    // A value outside the bounds was set to the bound, which comes back here.
    if (stRanged.contains(lpBox) && !checkSpinBoxRange(lpBox, iVal))
        return;
    // These change the numbers or how many are needed, so the sequence restarts. spinSeqNumDigit
    // and spinSeqNumPosOffset are left out: they change the names without starting the sequence
    // again.
    const bool blRenumber = QList<QSpinBox *>{ui->spinSeqNumStart,         ui->spinSeqNumStep,
                                              ui->spinSeqNumStartAlphabet, ui->spinSeqNumStepAlphabet,
                                              ui->spinSeqNumRandomStrDigit, ui->spinCreateFileNum}
                                .contains(lpBox);
    if (blRenumber)
        restartNumbering(currentOperParam());
    if (!stRanged.contains(lpBox) && lpBox != ui->spinBaseNameDeleteNum && lpBox != ui->spinBaseNameDeleteOffset)
        return;
    applySpinBoxStyle(lpBox);
    if (lpBox == ui->spinBaseNameInsertOffset || lpBox == ui->spinBaseNameDeleteOffset
        || lpBox == ui->spinBaseNameDeleteNum) {
        // Collected before the bounds are updated, so the record already has the new offset or
        // count by then.
        collectBaseNameParams();
        updateSpinBoxLimits();
    }
    if (lpBox == ui->spinCreateFileNum) {
        // The new count is read back from the record after collecting. Setting the row count takes
        // the place of the name refresh below, hence the early return.
        collectCreateFileParams();
        setCreateRowCount(createFileParam().createCount, false);
        refreshOperationBar();
        return;
    }
    updateSeqNumParams();
    refreshNewNames(blRenumber);
}

// The row numbers in the signal are not needed, because the whole list is renumbered: moving the
// fifth row to second place also shifts the three rows it passes.
void CFramelessWindow::onFileViewDragFinished(int, int)
{
    // The view has moved the row: numbers follow the new view order.
    if (!isRenameBusiness(operParamStore().businessType))
        return;
    restartNumbering(currentOperParam());
    updatePreview(true);
}
