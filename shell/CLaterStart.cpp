#include "CLaterStart.h"

#include "AppLocale.h"
#include "HandOverFrame.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <memory>

bool CLaterStart::handOver(const QStringList &stArguments, int nTimeoutMs)
{
    const QDeadlineTimer stDeadline(nTimeoutMs);
    for (;;) {
        // A running instance publishes its address only once its window is
        // built: until then nothing is reached, and the start tries again.
        const EmHandOverResult emResult =
            sendArguments(readHandOverAddress(), stArguments, int(qMax<qint64>(1, stDeadline.remainingTime())));
        if (emResult == EmHandOverResult::Taken)
            return true;
        // Sent but not answered: sending again could run the command twice.
        if (emResult == EmHandOverResult::Unanswered || stDeadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
}

QMessageBox *CLaterStart::failureMessage(const QString &strTitle)
{
    auto *lpBox = new QMessageBox(QMessageBox::Warning, strTitle,
                                  tr("The running program did not take this request. Please try again."),
                                  QMessageBox::Ok);
    lpBox->setObjectName(QStringLiteral("handOverFailedMessage"));
    lpBox->setTextFormat(Qt::PlainText);
    lpBox->setAttribute(Qt::WA_DeleteOnClose);
    return lpBox;
}

int CLaterStart::run(const QStringList &stArguments, const QString &strTitle)
{
    if (handOver(stArguments))
        return kLaterStartHandedOver;
    qWarning().noquote() << "the running instance did not take the command line";
    installTranslators(QCoreApplication::instance());
    QMessageBox *lpBox = failureMessage(strTitle);
    QTimer::singleShot(kMessageShownMs, lpBox, &QMessageBox::close);
    lpBox->exec();
    return kLaterStartNotHandedOver;
}
