/*
 * Takes a rule workbook from the file picker to the current record in two worker passes.
 * importRuleFile starts the first, which reports the open book and its sheet names to
 * preParseRuleFileFinished; that picks a sheet and starts the second, which ends in
 * parseRuleFileFinished, where the record decides whether the name rule becomes the imported one.
 * ruleParseWatch is started for each pass and finished by its handler, and importRuleFile refuses
 * a new file while it runs. resetRuleFile drops the stored file of the current rule type.
 */
#include "CFramelessWindow.h"

#include "CFileTable.h"
#include "CQDlgSelectExcelSheet.h"
#include "CWorkerProgress.h"
#include "CircleProgressDialog.h"
#include "OperParamStore.h"
#include "RecordRelease.h"
#include "OverFileList.h"
#include "RuleFile.h"
#include "RuleFileInfoParser.h"
#include "platform/FilePickers.h"
#include "ui_CFramelessWindow.h"

#include <QFileInfo>
#include <QListView>

// The rule-file import: a workbook picked, opened and listed on the rule-file
// worker's thread, a sheet chosen when it has several, its rows read into the
// current record, and the name rule switched to the imported names.

namespace {
bool takesRuleFiles(EmBusinessType nType)
{
    return isRenameBusiness(nType) || nType == BusinessCreateFile;
}
}

void CFramelessWindow::selectRuleFile()
{
    OperParam *lpRec = currentOperParam();
    if (!lpRec)
        return;
    // Stays empty when the current rule type has no stored file, so the picker then gets no
    // starting folder.
    QString szDir;
    {
        // The lock is held just long enough to copy the path, and is released before the picker
        // opens and waits for the user.
        const CRecordLock locker(*lpRec);
        const QString szPath = lpRec->ruleFilePaths.value(lpRec->ruleFileType);
        if (!szPath.isEmpty())
            szDir = QFileInfo(szPath).absolutePath();
    }
    const QStringList stChosen =
        getOpenFileNamesNative(this, false, QString(), szDir, QStringLiteral("(*.xls *.xlsx)"), 0);
    // A cancelled picker returns an empty list, and then nothing is imported.
    if (!stChosen.isEmpty())
        importRuleFile(stChosen.first());
}

void CFramelessWindow::importRuleFile(const QString &szPath)
{
    // One read at a time: a second pick waits for the first to end.
    if (ruleParseWatch->isRunning())
        return;
    ruleParseBusyDialog->setGeometry(OverFileList::busyRing(ui->divFileList));
    ruleFileParser->enableParse();
    ruleFileParser->setParseFile(szPath);
    ruleFileParser->preParse();
    ruleParseWatch->start(100);
}

// The book arrives as an untyped pointer together with the code of the library that opened it; the
// two must travel together, because both releasing and parsing need the pair.
void CFramelessWindow::preParseRuleFileFinished(void *lpBook, int emExcelLibType, QStringList stSheets)
{
    ruleParseWatch->finish();
    CFileTable *lpTable = operParamStore().currentTable();
    QString szSheet;
    // Having no current table counts as a cancel, since there is no record to read the rows into;
    // the book is then released below.
    bool blCancelled = !lpTable;
    // The user is asked only when there is a choice: with 3 sheets and index 1 selected, the
    // second name is used. One sheet is taken as it is, and with none the name stays empty and
    // parsing still goes ahead.
    if (!blCancelled && stSheets.size() > 1) {
        auto *lpChooser = new CQDlgSelectExcelSheet(stSheets, CFramelessWindow::instance());
        if (lpChooser->exec() != 0)
            szSheet = stSheets.value(lpChooser->selectedIndex());
        else
            blCancelled = true;
        lpChooser->deleteLater();
    } else if (stSheets.size() == 1) {
        szSheet = stSheets.first();
    }
    if (blCancelled) {
        // The workbook was never stored: the record keeps its previous rule file.
        releaseExcelBook(lpBook, fromCode<EmExcelLibType>(emExcelLibType));
        return;
    }
    ruleParseBusyDialog->setGeometry(OverFileList::busyRing(ui->divFileList));
    ruleFileParser->enableParse();
    // Painting of the list is held off during the second pass; parseRuleFileFinished turns it on
    // again.
    if (QListView *lpCheckView = currentRuleCheckView())
        lpCheckView->setUpdatesEnabled(false);
    EmRuleType emRuleType = EmRuleType::ByOrder;
    {
        // The rule type is copied out so that the lock is free again before the parser is handed
        // the table.
        const CRecordLock locker(lpTable->record());
        emRuleType = lpTable->record().ruleFileType;
    }
    ruleFileParser->parse(*lpTable, lpBook, emExcelLibType, szSheet, codeOf(emRuleType));
    ruleParseWatch->start(100);
}

void CFramelessWindow::parseRuleFileFinished()
{
    if (QListView *lpCheckView = currentRuleCheckView())
        lpCheckView->setUpdatesEnabled(true);
    ruleParseWatch->finish();
    const EmBusinessType nType = operParamStore().businessType;
    OperParam *lpRec = currentOperParam();
    if (!lpRec)
        return;
    bool blImported = false;
    {
        const CRecordLock locker(*lpRec);
        const EmRuleType r = lpRec->ruleFileType;
        // Success is read from the record itself: a path, a book and at least one row must all be
        // there for the current rule type. A book whose sheet gave no rows therefore clears
        // NameRule and sets the kind to None.
        blImported = !lpRec->ruleFilePaths.value(r).isEmpty() && lpRec->ruleFileBooks.value(r)
                     && !lpRec->ruleFileRows.value(r).isEmpty();
        lpRec->ruleFlags.setFlag(EmRuleFlag::NameRule, blImported);
        lpRec->name.ruleKind = blImported ? EmRuleKind::Imported : EmRuleKind::None;
    }
    if (blImported)
        OverFileList::showToast(this, ui->divFileList, {tr("Import file successful")}, false);

    if (isRenameBusiness(nType)) {
        updatePreview(false);
    } else if (nType == BusinessCreateFile) {
        int nCount = 0;
        // Numbering restarts and the creation settings are collected before the count is read, so
        // that the table is sized from current values.
        restartNumbering(lpRec, true);
        collectCreateFileParams();
        {
            const CRecordLock locker(*lpRec);
            nCount = createFileParam().createCount;
        }
        setCreateRowCount(nCount, true);
        refreshOperationBar();
    }
    refreshPanels();
}

void CFramelessWindow::resetRuleFile()
{
    const EmBusinessType nType = operParamStore().businessType;
    OperParam *lpRec = currentOperParam();
    if (!lpRec || !takesRuleFiles(nType))
        return;
    {
        const CRecordLock locker(*lpRec);
        // Only the current rule type's slot is emptied; files stored for other rule types stay.
        const EmRuleType r = lpRec->ruleFileType;
        // The book is released while its pointer and library type are still stored; clearing them
        // first would lose what the release needs, and leaving them would keep a pointer to a
        // released book.
        releaseExcelBook(lpRec->ruleFileBooks.value(r), lpRec->ruleFileLibTypes.value(r));
        lpRec->ruleFileBooks[r] = nullptr;
        lpRec->ruleFileLibTypes[r] = EmExcelLibType::None;
        lpRec->ruleFileRows[r].clear();
        lpRec->ruleFilePaths[r].clear();
        // The name index goes only with the ByMatch rows; resetting another type leaves it in
        // place.
        if (r == EmRuleType::ByMatch)
            lpRec->ruleFileNameIndex.clear();
    }
    QPushButton *lpImport = nType == BusinessCreateFile ? ui->btnCreateFileSettingImport : ui->btnRenameSettingImport;
    // Already shown: the handler runs all the same, so the panels follow.
    if (lpImport->isChecked())
        settingTypeChanged(codeOf(EmSettingType::Import), true);
    else
        lpImport->setChecked(true);
}
