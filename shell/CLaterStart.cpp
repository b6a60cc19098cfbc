#include "CLaterStart.h"

#include "AppLocale.h"
#include "HandOverFrame.h"
#include "HandOverPort.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtDebug>

#include <memory>

QMessageBox *CLaterStart::failureMessage(const QString &strTitle, const QString &strText)
{
    auto *lpBox = new QMessageBox(QMessageBox::Warning, strTitle, strText, QMessageBox::Ok);
    lpBox->setObjectName(QStringLiteral("handOverFailedMessage"));
    lpBox->setTextFormat(Qt::PlainText);
    lpBox->setAttribute(Qt::WA_DeleteOnClose);
    return lpBox;
}

int CLaterStart::run(const QStringList &stArguments, const QString &strTitle, int nUnreadable)
{
    CHandOverCounts stCounts;
    // A running instance publishes its address only once its window is built:
    // until then nothing is reached, and the start tries again. A block that
    // has no name now never gets one: nothing to wait for. Where every path
    // was unreadable, nothing is left to hand over.
    EmHandOverResult emResult = EmHandOverResult::Taken;
    if (stArguments.size() > 1 || nUnreadable == 0)
        emResult = handOverBlockNamed() ? sendArguments(readHandOverAddress, stArguments, kHandOverTimeoutMs, &stCounts)
                                        : EmHandOverResult::NotReached;
    // Its text would name another entry, or none: what the window adds under it
    // (one that happens to bear that text) is not what the user gave.
    if (nUnreadable > 0 && (emResult == EmHandOverResult::Taken || emResult == EmHandOverResult::PartlyTaken)) {
        stCounts.nRefused += quint32(nUnreadable);
        emResult = EmHandOverResult::PartlyTaken;
    }
    if (emResult == EmHandOverResult::Taken)
        return kLaterStartHandedOver;
    const bool blRefused = emResult == EmHandOverResult::PartlyTaken;
    if (blRefused)
        qWarning().noquote() << QStringLiteral("the running instance refused %1 of the %2 requests of this start")
                                    .arg(stCounts.nRefused)
                                    .arg(stCounts.nTaken + stCounts.nRefused);
    else if (emResult == EmHandOverResult::NotProven)
        qWarning().noquote() << "the running instance did not take the command line: what listens at its published "
                                "address does not know its secret, and nothing was sent there";
    else
        qWarning().noquote() << "the running instance did not take the command line";
    installTranslators(QCoreApplication::instance());
    const QString strText =
        blRefused ? tr("The running program refused %1 of the %2 requests of this start (too many were waiting, or "
                      "they were not files or folders). Please try them again.")
                       .arg(stCounts.nRefused)
                       .arg(stCounts.nTaken + stCounts.nRefused)
                 : tr("The running program did not take this request. Please try again.");
    QMessageBox *lpBox = failureMessage(strTitle, strText);
    QTimer::singleShot(kMessageShownMs, lpBox, &QMessageBox::close);
    lpBox->exec();
    return blRefused ? kLaterStartRefused : kLaterStartNotHandedOver;
}
