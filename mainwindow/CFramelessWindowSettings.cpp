/*
 * Keeps the window's switches and rule settings in an ini file between runs. A table of member
 * pointers covers the common switches, while a list of CSettingKey objects pairs each operation
 * key with a function that stores it and one that restores it, so saving and loading walk the same
 * list. loadCommonSettings has to run first, since it settles the file path without which the
 * other load and save methods return at once. loadOperationParams then restores in list order with
 * previews and input tips held back, because the handlers fired on the way fill the records.
 */
#include "CFramelessWindow.h"

#include "CFileTable.h"
#include "CQServiceMgr.h"
#include "OperParamStore.h"
#include "PrivateSettings.h"
#include "RecordDefaults.h"
#include "RuleFile.h"
#include "SettingKey.h"
#include "SettingsValues.h"
#include "WholeFile.h"
#include "ui_CFramelessWindow.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>

// The settings file "custom.ini": the five common switches, always read at
// start, and the operation keys of the rule panels and records, read only
// while "saveoperparam" is on. Key spellings are those of existing files.

namespace {
// Each row ties a key to the store member it fills and to the value used when the key is absent or
// there is no settings path. Loading and saving both loop over this table, so a new switch takes
// part in both through its row alone.
const struct {
    const char *szKey;
    // A pointer to member, applied to a store object with .* at the time of use, so the table
    // itself needs no store.
    bool OperParamStore::*pSwitch;
    bool blDefault;
} kCommonKeys[] = {{"enterrename", &OperParamStore::enterRename, false},
                   {"saveoperparam", &OperParamStore::saveOperParam, true},
                   {"autocreatedir", &OperParamStore::autoCreateDir, true},
                   {"autorename", &OperParamStore::autoRename, true},
                   {"contextmenuitem", &OperParamStore::contextMenuItem, true}};

// The lambdas hold copies of the key and of the widget pointer, so the result may outlive this
// call but not the edit.
CSettingKey textKey(const QString &szKey, QLineEdit *lpEdit)
{
    return {szKey, [=](QVariantMap &s) { s.insert(szKey, lpEdit->text()); },
            [=](const QSettings &s) {
                const QString szText = s.value(szKey).toString();
                // A missing key and a stored empty text look the same here, and both leave the
                // edit with the text it already has.
                if (!szText.isEmpty())
                    lpEdit->setText(szText);
            }};
}

// Works like textKey for a multi-line edit. Storing and restoring both use plain text, so content
// that looks like HTML comes back literally instead of being taken as formatting.
CSettingKey plainTextKey(const QString &szKey, QTextEdit *lpEdit)
{
    return {szKey, [=](QVariantMap &s) { s.insert(szKey, lpEdit->toPlainText()); },
            [=](const QSettings &s) {
                const QString szText = s.value(szKey).toString();
                if (!szText.isEmpty())
                    lpEdit->setPlainText(szText);
            }};
}

CSettingKey indexKey(const QString &szKey, QComboBox *lpCombo)
{
    return {szKey, [=](QVariantMap &s) { s.insert(szKey, lpCombo->currentIndex()); },
            [=](const QSettings &s) {
                const std::optional<int> nIndex = storedInt(s.value(szKey));
                // Only an index the combo box has now is accepted: with 3 entries 0 to 2 pass,
                // while 3, or the -1 saved when nothing was selected, changes nothing. The box
                // must be filled before the restore, as an empty one refuses every index.
                if (nIndex && *nIndex >= 0 && *nIndex < lpCombo->count())
                    lpCombo->setCurrentIndex(*nIndex);
            }};
}

CSettingKey switchKey(const QString &szKey, QAbstractButton *lpCheck)
{
    return {szKey, [=](QVariantMap &s) { s.insert(szKey, lpCheck->isChecked() ? 1 : 0); },
            [=](const QSettings &s) {
                // Without this test a missing key would reach storedSwitch as an invalid value
                // instead of leaving the button in its present state.
                if (s.contains(szKey))
                    lpCheck->setChecked(storedSwitch(s.value(szKey)));
            }};
}

CSettingKey numberKey(const QString &szKey, QSpinBox *lpSpin)
{
    return {szKey, [=](QVariantMap &s) { s.insert(szKey, lpSpin->value()); },
            [=](const QSettings &s) {
                // The condition tests whether a number was found, not its value, so a stored 0 is
                // applied too. No range test is needed, because QSpinBox::setValue clamps by
                // itself: 500 becomes 99 in a box whose maximum is 99.
                if (const std::optional<int> nValue = storedInt(s.value(szKey)))
                    lpSpin->setValue(*nValue);
            }};
}

// A choice of a button group; fnChosen, when given, is the group's click handler,
// which checking a button by code does not reach.
CSettingKey groupKey(const QString &szKey, QButtonGroup *lpGroup, const std::function<void(int)> &fnChosen = {})
{
    return {szKey, [=](QVariantMap &s) { s.insert(szKey, lpGroup->checkedId()); },
            [=](const QSettings &s) {
                const std::optional<int> nId = storedInt(s.value(szKey));
                // An id that has no button, such as the -1 stored when nothing was checked, is
                // dropped before the handler can get it.
                if (!nId || !lpGroup->button(*nId))
                    return;
                // The button is checked before the handler runs, so a handler that asks the group
                // already finds the restored choice.
                lpGroup->button(*nId)->setChecked(true);
                if (fnChosen)
                    fnChosen(*nId);
            }};
}

// A record field holding a code from 0 to nLast.
template <typename Enum>
CSettingKey codeKey(const QString &szKey, OperParam &stRecord, Enum OperParam::*pField, int nLast)
{
    // The lambdas need a pointer: capturing the reference with [=] would copy the whole record,
    // and a restore would not reach the real one.
    OperParam *lpRecord = &stRecord;
    return {szKey,
            [=](QVariantMap &s) {
                const CRecordLock lock(*lpRecord);
                s.insert(szKey, codeOf(lpRecord->*pField));
            },
            [=](const QSettings &s) {
                const std::optional<int> nCode = storedInt(s.value(szKey));
                // The range is tested before the conversion to the enum. With nLast 1, a stored 2
                // leaves the field as it was.
                if (!nCode || *nCode < 0 || *nCode > nLast)
                    return;
                const CRecordLock lock(*lpRecord);
                lpRecord->*pField = fromCode<Enum>(*nCode);
            }};
}

// A folder of a record; it comes back in absolute form.
CSettingKey folderKey(const QString &szKey, OperParam &stRecord, QString &szFolder)
{
    // The record is captured for its lock and the string for its value. szFolder must be a member
    // of stRecord, since otherwise the lock would not cover it; the signature does not enforce
    // this.
    OperParam *lpRecord = &stRecord;
    QString *lpFolder = &szFolder;
    return {szKey,
            [=](QVariantMap &s) {
                const CRecordLock lock(*lpRecord);
                s.insert(szKey, *lpFolder);
            },
            [=](const QSettings &s) {
                const QString szStored = s.value(szKey).toString();
                // A missing key and an empty stored folder both end here, and the record keeps the
                // folder it has.
                if (szStored.isEmpty())
                    return;
                const CRecordLock lock(*lpRecord);
                *lpFolder = QFileInfo(szStored).absoluteFilePath();
            }};
}

// One key serves all create types: only the template of the type selected while saving is written,
// and it returns under the type selected while restoring. "createtmp" must therefore stay behind
// "createtype" in operationKeys.
CSettingKey templateKey(const QString &szKey, CreateOperParam &stRecord)
{
    CreateOperParam *lpRecord = &stRecord;
    return {szKey,
            [=](QVariantMap &s) {
                const CRecordLock lock(*lpRecord);
                s.insert(szKey, lpRecord->createTemplates.value(lpRecord->createType));
            },
            [=](const QSettings &s) {
                // The create type was restored just before, through its combo box.
                const QString szPath = s.value(szKey).toString();
                // Locked before the test already, because the test reads createType; the check and
                // both writes then work with the same type.
                const CRecordLock lock(*lpRecord);
                const std::optional<QString> szSuffix = restorableTemplateSuffix(szPath, lpRecord->createType);
                // A refused path changes neither map, so the template and the extension of a
                // create type stay in step.
                if (!szSuffix)
                    return;
                lpRecord->createTemplates[lpRecord->createType] = QFileInfo(szPath).absoluteFilePath();
                lpRecord->createExtensions[lpRecord->createType] = *szSuffix;
            }};
}
}

// One object handles two entries: the path under szKey and the sheet under the same key with a
// suffix, as in "renamefilerulefile0selectedsheet". The record and the error list are looked up
// when the object is built, so the table must already have its rule check model.
CSettingKey CFramelessWindow::ruleFileKey(EmBusinessType emBusinessType, EmRuleType emRuleType, const QString &szKey)
{
    OperParam *lpRecord = operParamStore().param(emBusinessType);
    QStandardItemModel *lpErrors = operParamStore().table(emBusinessType)->ruleCheckModel(emRuleType);
    const QString szSheetKey = szKey + QStringLiteral("selectedsheet");
    return {szKey,
            [=](QVariantMap &s) {
                const CRecordLock lock(*lpRecord);
                s.insert(szKey, lpRecord->ruleFilePaths.value(emRuleType));
                s.insert(szSheetKey, lpRecord->ruleFileSheets.value(emRuleType));
            },
            [=](const QSettings &s) {
                const QString szPath = s.value(szKey).toString();
                // A path that names no existing file is skipped, and the record keeps what it had.
                if (!isExistingFile(szPath))
                    return;
                // Read here, on the GUI thread, before the window is shown.
                parseRuleFileSync(QFileInfo(szPath).absoluteFilePath(), s.value(szSheetKey).toString(), emRuleType,
                                  lpErrors, lpRecord);
            }};
}

// The list is built anew on each call and holds pointers to widgets and records, so it is meant
// for use at once while the ui exists. The order counts only for restoring, as a QVariantMap sorts
// its keys anyway. The last two groups are given no handler, so restoring them just checks their
// button.
QVector<CSettingKey> CFramelessWindow::operationKeys()
{
    // In the order of restoring: the setting types come last, when every
    // control of their panels holds its value.
    return {
        plainTextKey("namenew", ui->editBaseNameNew),
        indexKey("namewordcase", ui->comboBaseNameWordCaseSwitch),
        indexKey("namesimtraswitch", ui->comboBaseNameSimTraSwitch),
        indexKey("namepinyinswitch", ui->comboBaseNamePinyinSwitch),
        switchKey("num", ui->checkSeqNum),
        switchKey("numonly", ui->checkSeqNumOnly),
        groupKey("numpos", numberPosGroup, [this](int nId) { numberPosChanged(nId); }),
        groupKey("numtype", numberTypeGroup, [this](int nId) { numberTypeChanged(nId); }),
        numberKey("numstart", ui->spinSeqNumStart),
        numberKey("numadd", ui->spinSeqNumStep),
        numberKey("numwidth", ui->spinSeqNumDigit),
        numberKey("numstarta", ui->spinSeqNumStartAlphabet),
        numberKey("numadda", ui->spinSeqNumStepAlphabet),
        numberKey("numrandromstrwidth", ui->spinSeqNumRandomStrDigit),
        indexKey("numrandromstrtype", ui->comboSeqNumRandomStrType),
        indexKey("numnamedatetimetype", ui->comboRenameFileSeqNumDateTimeType),
        indexKey("numcreatedatetimetype", ui->comboCreateFileSeqNumDateTimeType),
        indexKey("numdatetimestyle", ui->comboSeqNumDateTimeStyle),
        switchKey("ext", ui->checkExtName),
        groupKey("extoperate", extOperGroup, [this](int nId) { extNameOperTypeChanged(nId); }),
        textKey("extnew", ui->editExtNameNew),
        textKey("extfind", ui->editExtNameSearch),
        textKey("extreplace", ui->editExtNameReplace),
        plainTextKey("nameinsert", ui->editBaseNameInsertInsert),
        textKey("namefind", ui->editBaseNameSearch),
        textKey("namereplace", ui->editBaseNameReplace),
        switchKey("filecreatetimeattr", ui->checkFileAttrCreateTime),
        switchKey("filemodificationtimeattr", ui->checkFileAttrModificationTime),
        indexKey("namedeletestyle", ui->comboBaseNameDeleteTypeSwitch),
        groupKey("namedeleteway", deleteWayGroup, [this](int nId) { deleteNameWayChanged(nId); }),
        plainTextKey("namedeletefind", ui->editBaseNameDeleteSearch),
        indexKey("namedeleteorder", ui->comboBaseNameDeletePosSwitch),
        codeKey("renamefileruletype", renameFileParam(), &OperParam::ruleFileType, 1),
        ruleFileKey(BusinessRenameFile, EmRuleType::ByOrder, "renamefilerulefile0"),
        ruleFileKey(BusinessRenameFile, EmRuleType::ByMatch, "renamefilerulefile1"),
        codeKey("renamedirruletype", renameDirParam(), &OperParam::ruleFileType, 1),
        ruleFileKey(BusinessRenameDir, EmRuleType::ByOrder, "renamedirrulefile0"),
        ruleFileKey(BusinessRenameDir, EmRuleType::ByMatch, "renamedirrulefile1"),
        codeKey("renamefilesaveastypeswitch", renameFileParam(), &OperParam::saveAsType, 2),
        codeKey("renamedirsaveastypeswitch", renameDirParam(), &OperParam::saveAsType, 2),
        folderKey("renamefilesavetodir", renameFileParam(), renameFileParam().saveToDir),
        folderKey("renamedirsavetodir", renameDirParam(), renameDirParam().saveToDir),
        switchKey("extractext", ui->checkExtractExtName),
        switchKey("extractfilepath", ui->checkExtractFilePath),
        switchKey("extractfilecreatetime", ui->checkExtractFileCreateTime),
        switchKey("extractfilemodificationtime", ui->checkExtractFileModificationTime),
        textKey("extractname", ui->editExtractOutputFileName),
        indexKey("extractfmt", ui->comboExtractOutputFileFormat),
        folderKey("extracnametoutdir", extractFileNameParam(), extractFileNameParam().exportDir),
        folderKey("extracdirtoutdir", extractDirNameParam(), extractDirNameParam().exportDir),
        textKey("createname", ui->editCreateFileOutputFileName),
        indexKey("createtype", ui->comboCreateFileType),
        templateKey("createtmp", createFileParam()),
        folderKey("createoutdir", createFileParam(), createFileParam().createDir),
        numberKey("createnum", ui->spinCreateFileNum),
        ruleFileKey(BusinessCreateFile, EmRuleType::ByOrder, "createrulefile0"),
        groupKey("namesetting", settingTypeGroup),
        groupKey("createsetting", createSettingGroup),
    };
}

// The steps build on each other: start defaults first, then the path, then the clearing of
// leftovers before the file is read, and the context menu switch once its value is loaded. Without
// a path the method returns early, and neither the context menu switch nor the saving at quit is
// set up.
void CFramelessWindow::loadCommonSettings()
{
    applyStartDefaults(operParamStore(), tr("new file"));
    CQServiceMgr *lpServices = CQServiceMgr::instance();
    // Either the service manager or its path provider may be absent. Both cases leave the path
    // empty, which the load and save methods take as a sign to do nothing.
    IServicePathProvider *lpPaths = lpServices ? lpServices->pathProvider() : nullptr;
    settingsFilePath = lpPaths ? QStringLiteral("%1").arg(lpPaths->path(CQServiceMgr::kProductId,
                                                                         QStringLiteral("custom.ini")))
                               : QString();
    OperParamStore &stStore = operParamStore();
    if (settingsFilePath.isEmpty()) {
        for (const auto &stKey : kCommonKeys)
            stStore.*stKey.pSwitch = stKey.blDefault;
        return;
    }
    // A save killed halfway left its new file beside the settings (and its
    // scratch folder in their "temp"), and so may the updater's record, which is
    // written the same way in the same folder.
    removeWholeFileLeftovers(settingsFilePath);
    removePrivateSettingsLeftovers(settingsFilePath);
    removeWholeFileLeftovers(lpPaths->path(CQServiceMgr::kProductId, QStringLiteral("TarvUp.args")));
    // Only the user's own file is read; anything else in its place is set aside.
    readPrivateSettings(settingsFilePath, [&stStore](const QSettings &stSettings) {
        for (const auto &stKey : kCommonKeys) {
            const QString szKey = QLatin1String(stKey.szKey);
            // The table default applies only when the key is absent: a missing "autorename" gives
            // true, while a stored value takes precedence over that default.
            stStore.*stKey.pSwitch =
                stSettings.contains(szKey) ? storedSwitch(stSettings.value(szKey)) : stKey.blDefault;
        }
    });
    applyContextMenuSwitch(settingsFilePath, stStore.contextMenuItem);
    // A logout or a kill never reaches the destructor; the end of the event loop
    // does (the program turns SIGTERM and SIGHUP into a quit), and the session
    // manager asks for the data to be kept before it ends the session.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &CFramelessWindow::saveAllSettings, Qt::UniqueConnection);
    // The unique connection keeps a second call of this method from adding another save per
    // signal. When one session end brings both signals, the settings are simply saved twice.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &CFramelessWindow::saveAllSettings, Qt::UniqueConnection);
}

void CFramelessWindow::saveCommonSettings()
{
    if (settingsFilePath.isEmpty())
        return;
    // Holds folders and search texts: the file is the user's alone.
    savePrivateSettings(settingsFilePath, [this](QVariantMap &stSettings) {
        // Written as 1 or 0, the same form switchKey uses for the check boxes.
        for (const auto &stKey : kCommonKeys)
            stSettings.insert(QLatin1String(stKey.szKey), operParamStore().*stKey.pSwitch ? 1 : 0);
    });
}

void CFramelessWindow::saveOperationParams()
{
    // The ui is tested as well because operationKeys reads the widget pointers from it while
    // building the list.
    if (settingsFilePath.isEmpty() || !ui)
        return;
    savePrivateSettings(settingsFilePath, [this](QVariantMap &stSettings) {
        // Stores the id of the checked business button, or -1 if none is checked.
        // loadOperationParams reads it back ahead of the other keys.
        stSettings.insert(QStringLiteral("lsetting"), businessTypeGroup->checkedId());
        for (const CSettingKey &stKey : operationKeys())
            stKey.store(stSettings);
    });
}

// Saves in two separate passes, so the common switches are written even when the second pass
// returns early. The operation keys are saved without asking the saveOperParam switch.
void CFramelessWindow::saveAllSettings()
{
    saveCommonSettings();
    saveOperationParams();
}

void CFramelessWindow::loadOperationParams()
{
    if (settingsFilePath.isEmpty())
        return;
    // The old values are remembered instead of assuming fixed ones, so a caller that had already
    // suspended previews finds them still suspended afterwards.
    const bool blPreviewSuspended = previewSuspended;
    const bool blTipEnabled = illegalInputTipEnabled;
    previewSuspended = true;
    illegalInputTipEnabled = false;

    EmBusinessType nType = BusinessNone;
    readPrivateSettings(settingsFilePath, [this, &nType](const QSettings &stSettings) {
        const std::optional<int> nStored = storedInt(stSettings.value(QStringLiteral("lsetting")));
        // A missing or unusable number gives BusinessNone. The store then keeps its present
        // business type, and the handlers fill the record of that one.
        nType = nStored ? businessTypeOf(*nStored) : BusinessNone;
        // The handlers fired below fill the record of that type.
        if (nType != BusinessNone)
            operParamStore().businessType = nType;
        for (const CSettingKey &stKey : operationKeys())
            stKey.restore(stSettings);
    });
    const bool blTypeRestored = nType != BusinessNone;

    // The preview flag is back before the business button is checked, so whatever that check sets
    // off can already preview the restored values. Tips stay off until it is done.
    previewSuspended = blPreviewSuspended;
    if (blTypeRestored)
        businessTypeGroup->button(codeOf(nType))->setChecked(true);
    illegalInputTipEnabled = blTipEnabled;
}
