/*
 * Decides whether an extraction or creation run has the input it needs, and steps the run id and
 * reads the undo stack under the record's lock. Other business types pass the input check
 * unconditionally.
 */
#include "RunSteps.h"

#include "OperParamStore.h"

#include <QCoreApplication>

QString runInputProblem(EmBusinessType emBusinessType, const OperParam &stRec)
{
    if (emBusinessType == BusinessExtractFile || emBusinessType == BusinessExtractDir) {
        const auto *lpRec = dynamic_cast<const ExtractOperParam *>(&stRec);
        // A record of another type gets the same warning as an empty folder, so lpRec is not null
        // past this point.
        if (!lpRec || lpRec->exportDir.isEmpty())
            return QCoreApplication::translate("CFramelessWindow", "Please select the dir of export file");
        if (lpRec->exportName.isEmpty())
            return QCoreApplication::translate("CFramelessWindow", "Please enter the name of export file");
        return QString();
    }
    if (emBusinessType == BusinessCreateFile) {
        const auto *lpRec = dynamic_cast<const CreateOperParam *>(&stRec);
        if (!lpRec)
            return QString();
        // These two types are copies of a template; the others can start empty.
        const bool blNeedsTemplate = lpRec->createType == EmCreateType::Pdf || lpRec->createType == EmCreateType::Other;
        // value() gives an empty entry for a type without a template, so that case warns too.
        if (blNeedsTemplate && lpRec->createTemplates.value(lpRec->createType).isEmpty())
            return QString::fromUtf8("请导入模板文件");
    }
    return QString();
}

void stepRunId(OperParam &stRec, int nDelta)
{
    const CRecordLock locker(stRec);
    // quint32(-1) is 4294967295, so adding it wraps in 32-bit unsigned arithmetic: 5 becomes 4.
    stRec.runId += quint32(nDelta);
    if (auto *lpTimes = dynamic_cast<TimeAttrOperParam *>(&stRec)) {
        lpTimes->createdEditStamp += nDelta;
        lpTimes->modifiedEditStamp += nDelta;
    }
}

bool hasUndo(OperParam &stRec)
{
    const CRecordLock locker(stRec);
    return !stRec.undoStack.isEmpty();
}
