#pragma once

#include "HandOverSender.h"

#include <QObject>
#include <QStringList>

class QMessageBox;

// What a later start does: hands its command line to the running instance and
// tells the user when that instance did not take it, or refused part or all of it.
class CLaterStart : public QObject
{
    Q_OBJECT

public:
    // How long a later start tries, including the wait for a running instance
    // that is still starting and has not published its address yet.
    static constexpr int kHandOverTimeoutMs = 5000;
    // How long the message stays when nobody closes it.
    static constexpr int kMessageShownMs = 8000;

    // The message shown when the hand-over failed in whole or in part; not yet shown.
    static QMessageBox *failureMessage(const QString &strTitle, const QString &strText);
    // Hands the arguments over. When the running instance refused part or all
    // of them, says how many on the error output and ends at once: the running
    // window names them. When it took nothing, says so on the error output and
    // shows the message until it is closed or its time is up. nUnreadable paths
    // of this start were taken out before (their names cannot be read as text):
    // they count as refused. Returns the exit code.
    static int run(const QStringList &stArguments, const QString &strTitle, int nUnreadable = 0);
};
