#include "CWorkerJob.h"

#include "CQFileTableApplier.h"
#include "IMainWindowServices.h"
#include "OperParamStore.h"

#include <QCoreApplication>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

CWorkerJob CWorkerJob::capture(const QVector<CFileCellKey> &stKeys)
{
    CWorkerJob job;
    job.businessType = operParamStore().businessType;
    job.rec = currentOperParam();
    const IMainWindowServices *lpServices = IMainWindowServices::instance();
    QStandardItemModel *lpModel = lpServices ? lpServices->currentFileModel() : nullptr;
    QSortFilterProxyModel *lpProxy = lpServices ? lpServices->currentProxyModel() : nullptr;
    job.applier = CQFileTableApplier::of(lpModel);
    job.rows = CFileTableSnapshot::take(lpModel, lpProxy, stKeys);
    job.ruleCheckApplier = CQFileTableApplier::of(lpServices ? lpServices->currentRuleCheckModel() : nullptr);
    job.settingTypeId = lpServices ? lpServices->checkedSettingTypeId(job.businessType) : -1;
    // Taken here: the job never calls into the window, which may close while it runs.
    job.productFolder = lpServices ? lpServices->trWindow("Tolvane")
                                   : QCoreApplication::translate("CFramelessWindow", "Tolvane");
    return job;
}
