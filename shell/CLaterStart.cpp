#include "CLaterStart.h"

#include "AppLocale.h"
#include "HandOverFrame.h"
#include "HandOverPort.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <memory>

EmHandOverResult CLaterStart::handOver(const QStringList &stArguments, int nTimeoutMs, CHandOverCounts *lpCounts)
{
    // A block that has no name now never gets one: nothing to wait for.
    if (!handOverBlockNamed())
        return EmHandOverResult::NotReached;
    const QDeadlineTimer stDeadline(nTimeoutMs);
    for (;;) {
        // A running instance publishes its address only once its window is
        // built: until then nothing is reached, and the start tries again; so
        // it does while the instance is too busy to take anything.
        const EmHandOverResult emResult = sendArguments(readHandOverAddress(), stArguments,
                                                        int(qMax<qint64>(1, stDeadline.remainingTime())), lpCounts);
        // Sent but not answered: sending again could run the command twice.
        if (emResult == EmHandOverResult::Taken || emResult == EmHandOverResult::PartlyTaken
            || emResult == EmHandOverResult::Unanswered || stDeadline.hasExpired())
            return emResult;
        QThread::msleep(100);
    }
}

QMessageBox *CLaterStart::failureMessage(const QString &strTitle, const QString &strText)
{
    auto *lpBox = new QMessageBox(QMessageBox::Warning, strTitle, strText, QMessageBox::Ok);
    lpBox->setObjectName(QStringLiteral("handOverFailedMessage"));
    lpBox->setTextFormat(Qt::PlainText);
    lpBox->setAttribute(Qt::WA_DeleteOnClose);
    return lpBox;
}

int CLaterStart::run(const QStringList &stArguments, const QString &strTitle)
{
    CHandOverCounts stCounts;
    const EmHandOverResult emResult = handOver(stArguments, kHandOverTimeoutMs, &stCounts);
    if (emResult == EmHandOverResult::Taken)
        return kLaterStartHandedOver;
    const bool blPartly = emResult == EmHandOverResult::PartlyTaken;
    if (blPartly)
        qWarning().noquote() << QStringLiteral("the running instance refused %1 of the %2 requests of this start")
                                    .arg(stCounts.nRefused)
                                    .arg(stCounts.nTaken + stCounts.nRefused);
    else
        qWarning().noquote() << "the running instance did not take the command line";
    installTranslators(QCoreApplication::instance());
    const QString strText =
        blPartly ? tr("The running program refused %1 of the %2 requests of this start (too many were waiting, or "
                      "they were not files or folders). Please try them again.")
                       .arg(stCounts.nRefused)
                       .arg(stCounts.nTaken + stCounts.nRefused)
                 : tr("The running program did not take this request. Please try again.");
    QMessageBox *lpBox = failureMessage(strTitle, strText);
    QTimer::singleShot(kMessageShownMs, lpBox, &QMessageBox::close);
    lpBox->exec();
    return blPartly ? kLaterStartPartlyHandedOver : kLaterStartNotHandedOver;
}
