#include "AppendFileNotice.h"

#include "CQDlgTipSimple.h"
#include "CServiceEvents.h"
#include "FeedbackDelivery.h"
#include "PrivateFiles.h"
#include "ServiceSettings.h"

#include <QCoreApplication>
#include <QFileInfo>

void tellIfAppendFilesSetAside(QWidget *lpWindow)
{
    // Looked at now rather than at the next entry, so the user hears of it at
    // start; later entries go into the new file.
    const QString strFolder = privateProductFolder(QString::fromLatin1(kProductDataId));
    if (!strFolder.isEmpty()) {
        for (const char *lpName : {kFeedbackFileName, CServiceEvents::kFileName})
            keepOnlyOwnAppendFile(strFolder + QLatin1Char('/') + QLatin1String(lpName));
    }
    const QStringList stAside = takeSetAsideAppendFiles();
    if (stAside.isEmpty())
        return;
    // The names alone: the files stay in the program's data folder (the log
    // names the whole paths).
    QStringList stNames;
    for (const QString &strAside : stAside)
        stNames << QFileInfo(strAside).fileName();
    auto *lpTip = new CQDlgTipSimple(lpWindow);
    lpTip->setObjectName(QStringLiteral("appendFileSetAsideTip"));
    lpTip->setSingleButton();
    lpTip->setTitle(QCoreApplication::translate("AppendFileNotice", "Tip"));
    lpTip->setText(QCoreApplication::translate("AppendFileNotice",
                                               "Files of the program could be read by other users: they were "
                                               "renamed %1 and begun anew; nothing in them was deleted.")
                       .arg(stNames.join(QCoreApplication::translate("AppendFileNotice", ", "))));
    lpTip->setAttribute(Qt::WA_DeleteOnClose);
    lpTip->show();
}
