#include "CLaterStart.h"

#include "AppLocale.h"
#include "HandOverFrame.h"
#include "HandOverPort.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtDebug>

#include <cstdio>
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
    const bool blSent = stArguments.size() > 1 || nUnreadable == 0;
    if (blSent)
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
    installTranslators(QCoreApplication::instance());
    if (emResult == EmHandOverResult::PartlyTaken) {
        // The running window names what it refused and why: this start says
        // how many, in the program's language, and ends with its answer.
        const QString strText = blSent
            ? tr("The running program refused %1 of the %2 requests of this start; its window "
                 "says which and why.")
                  .arg(stCounts.nRefused)
                  .arg(stCounts.nTaken + stCounts.nRefused)
            : tr("The names of the %n path(s) of this start cannot be read as text; nothing was handed over.",
                 nullptr, nUnreadable);
        std::fprintf(stderr, "%s\n", strText.toUtf8().constData());
        std::fflush(stderr);
        return kLaterStartRefused;
    }
    if (emResult == EmHandOverResult::NotProven)
        qWarning().noquote() << "the running instance did not take the command line: what listens at its published "
                                "address does not know its secret, and nothing was sent there";
    else
        qWarning().noquote() << "the running instance did not take the command line";
    // Nobody else tells the user: the message stays until closed or its time is up.
    QMessageBox *lpBox =
        failureMessage(strTitle, tr("The running program did not take this request. Please try again."));
    QTimer::singleShot(kMessageShownMs, lpBox, &QMessageBox::close);
    lpBox->exec();
    return kLaterStartNotHandedOver;
}
