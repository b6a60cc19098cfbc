/*
 * Picks and fills the dialog that ends a run, from three counts: rows processed, rows in total and
 * rows failed. show() lets outcome() choose between no dialog, the failure dialog and the success
 * dialog, takes the wording from the text functions, and ties the accepting button to its action
 * through the finished signal. It returns while the dialog is still open, so the handlers hold
 * copies of what they need later.
 */
#include "RunResultDialog.h"

#include "CQDlgFail.h"
#include "CQDlgSuccess.h"
#include "FolderShowing.h"

#include <QCoreApplication>
#include <QDir>

namespace RunResultDialog {

namespace {
const char *const kImages = ":/theme_default/imgs/index/";

// Headlines are the main window's texts, translated in its context.
struct WindowTr
{
    Q_DECLARE_TR_FUNCTIONS(CFramelessWindow)
};
}

// A run that went through with some failures is still Complete: 10 of 10 with 3 failed. 4 of 10 is
// Incomplete even without a failure, and so is 5 of 5 with 5 failed.
EmOutcome outcome(int nProcessed, int nTotal, int nFailed)
{
    if (nProcessed <= 0)
        return EmOutcome::Nothing;
    if (nProcessed < nTotal || nFailed >= nProcessed)
        return EmOutcome::Incomplete;
    return EmOutcome::Complete;
}

QString stoppedText(int nProcessed, int nTotal)
{
    if (nProcessed >= nTotal)
        return QString();
    return WindowTr::tr("Stopped: %1 of %2 entries done, the rest left as they were")
        .arg(qMax(nProcessed, 0))
        .arg(nTotal);
}

QString exportStoppedText(int nWritten, int nProcessed, int nTotal)
{
    if (nProcessed >= nTotal)
        return QString();
    return WindowTr::tr("Stopped: the export file holds the first %1 of the %2 names")
        .arg(qMax(nWritten, 0))
        .arg(nTotal);
}

// nProcessed includes the failed rows, so 10 processed with 3 failed reads "成功7个，失败3个".
QString detailText(int nProcessed, int nFailed)
{
    if (nFailed <= 0)
        return QString();
    return QString::fromUtf8("成功%1个，失败%2个").arg(nProcessed - nFailed).arg(nFailed);
}

CQDlgRunResult *show(EmRun emRun, QWidget *lpParent, int nProcessed, int nTotal, int nFailed,
                     const QString &szTarget, const QString &szAdvice,
                     const std::function<void()> &fnOnlineService, const IFileRevealer::NotShown &fnNotShown)
{
    const bool blExtract = emRun == EmRun::ExtractNames;
    CQDlgRunResult *lpDialog = nullptr;
    switch (outcome(nProcessed, nTotal, nFailed)) {
    case EmOutcome::Nothing:
        return nullptr;
    case EmOutcome::Incomplete: {
        auto *lpFail = new CQDlgFail(lpParent);
        lpDialog = lpFail;
        lpDialog->setShadowImage(QLatin1String(kImages)
                                 + (blExtract ? "bg_extract_file_name_fail.png" : "bg_create_file_fail.png"));
        lpDialog->setTitle(blExtract ? WindowTr::tr("Extracted unsuccessfully") : WindowTr::tr("Created unsuccessfully"));
        // The order of the cases matters: a stopped extraction comes first and leaves szAdvice
        // unused, and advice is shown only for a run that reached its last row. The rest get
        // stoppedText, which is empty when the run went through and every row failed.
        if (blExtract && nProcessed < nTotal) {
            lpDialog->setTitle(WindowTr::tr("Extraction stopped"));
            // Failed rows do not count as written: 4 processed with 1 failed passes 3.
            lpDialog->setContent(exportStoppedText(nProcessed - nFailed, nProcessed, nTotal));
            lpFail->offerNoService();
        } else if (!szAdvice.isEmpty() && nProcessed >= nTotal) {
            lpFail->showAdvice(szAdvice);
            lpFail->offerNoService();
        } else {
            lpDialog->setContent(stoppedText(nProcessed, nTotal));
        }
        // fnOnlineService is captured by value because show() has returned by the time the dialog
        // finishes. Result 0 is QDialog::Rejected and only closes the dialog. deleteLater, not
        // delete, because the dialog is still emitting its own signal here; a caller that keeps
        // the returned pointer must expect it to die after this.
        QObject::connect(lpDialog, &QDialog::finished, lpDialog, [lpDialog, fnOnlineService](int nResult) {
            if (nResult != 0 && fnOnlineService)
                fnOnlineService();
            lpDialog->deleteLater();
        });
        break;
    }
    case EmOutcome::Complete:
        lpDialog = new CQDlgSuccess(lpParent);
        lpDialog->setShadowImage(QLatin1String(kImages)
                                 + (blExtract ? "bg_extract_file_name_success.png" : "bg_create_file_success.png"));
        lpDialog->setTitle(blExtract ? WindowTr::tr("Extracted successfully") : WindowTr::tr("Created successfully"));
        // Empty when no row failed, so the title then stands without counts.
        lpDialog->setContent(detailText(nProcessed, nFailed));
        QObject::connect(lpDialog, &QDialog::finished, lpDialog,
                         [lpDialog, blExtract, szTarget, fnNotShown](int nResult) {
            if (nResult != 0) {
                const QString szNative = QDir::toNativeSeparators(szTarget);
                // An extraction has one file to point at, a creation only the folder that holds
                // its new files.
                if (blExtract)
                    FolderShowing::revealFile(szNative, fnNotShown);
                else
                    FolderShowing::openFolder(szNative, fnNotShown);
            }
            lpDialog->deleteLater();
        });
        break;
    }
    lpDialog->show();
    return lpDialog;
}

} // namespace RunResultDialog
