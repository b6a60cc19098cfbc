/*
 * Turns the current rule settings and a run's counts into a JSON usage event and hands it to the
 * service's reporter. sendParameterEvent gathers the settings at the moment it is called, so they
 * describe the run only while its business type and record are still the current ones. send then
 * checks the statistics switch, wraps the event in its envelope and passes it on.
 */
#include "DataUpload.h"

#include "CFramelessWindow.h"
#include "CQServiceMgr.h"
#include "OperParamStore.h"
#include "UsageEvent.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QJsonDocument>

namespace {
int checkedId(QButtonGroup *lpGroup)
{
    // -1 is also what QButtonGroup returns when no button is checked, so both cases read the same.
    return lpGroup ? lpGroup->checkedId() : -1;
}

CUsageEventInputs currentInputs()
{
    OperParamStore &store = operParamStore();
    CUsageEventInputs in;
    in.businessType = store.businessType;
    in.autoRename = store.autoRename;
    if (CFramelessWindow *lpWindow = CFramelessWindow::instance()) {
        if (in.businessType == BusinessRenameFile || in.businessType == BusinessRenameDir)
            in.settingTypeId = checkedId(lpWindow->renameSettingGroup());
        else if (in.businessType == BusinessCreateFile)
            in.settingTypeId = checkedId(lpWindow->createSettingTypeGroup());
        if (auto *lpCombo = lpWindow->findChild<QComboBox *>(QStringLiteral("comboBaseNameDeleteTypeSwitch")))
            in.deleteTypeIndex = lpCombo->currentIndex();
    }
    OperParam *lpRecord = store.param(in.businessType);
    // Without a record the inputs filled so far are returned and the rest keep their defaults.
    if (!lpRecord)
        return in;
    // Held until the return, so all the rule fields come from one state of the record.
    const CRecordLock lock(*lpRecord);
    in.caseMode = lpRecord->name.caseMode;
    in.numPos = lpRecord->name.numPos;
    in.numType = lpRecord->name.numType;
    in.extRuleKind = lpRecord->ext.ruleKind;
    in.ruleFlags = lpRecord->ruleFlags;
    in.timeFlags = lpRecord->timeAttrFlags;
    if (auto *lpExtract = dynamic_cast<ExtractOperParam *>(lpRecord))
        in.exportFormat = lpExtract->exportFormat;
    if (auto *lpCreate = dynamic_cast<CreateOperParam *>(lpRecord))
        in.createType = lpCreate->createType;
    return in;
}

QString compact(const QJsonObject &stObject)
{
    return QString::fromUtf8(QJsonDocument(stObject).toJson(QJsonDocument::Compact));
}
}

DataUpload *DataUpload::instance()
{
    static DataUpload upload;
    return &upload;
}

QString DataUpload::moduleKey(EmBusinessType emBusinessType)
{
    return usageModuleKey(emBusinessType);
}

void DataUpload::sendParameterEvent(qint64 nFiles, qint64 nSucceeded, qint64 nFailed)
{
    CUsageEventInputs in = currentInputs();
    in.files = nFiles;
    in.succeeded = nSucceeded;
    in.failed = nFailed;
    send(true, compact(usageParameterEvent(in)));
}

bool DataUpload::send(bool blKind, const QString &strEventJson)
{
    CQServiceMgr *lpMgr = CQServiceMgr::instance();
    IServiceServerConfig *lpConfig = lpMgr ? lpMgr->serverConfig() : nullptr;
    if (!lpConfig || lpConfig->statisticsSwitch() != QLatin1String("1"))
        return false;
    // Text that is not a JSON object parses to an empty one, which is still wrapped and reported.
    const QJsonObject stEvent = QJsonDocument::fromJson(strEventJson.toUtf8()).object();
    IServiceEventReporter *lpReporter = lpMgr->eventReporter();
    if (!lpReporter)
        return false;
    return lpReporter->report(blKind ? "1" : "2", compact(usageEnvelope(stEvent)));
}
