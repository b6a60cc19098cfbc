#pragma once

#include "RuleCodes.h"

#include <QObject>
#include <QString>

// Reports one usage event per finished run to the service component, when the
// server configuration has statistics switched on. Nothing is stored or retried.
class DataUpload : public QObject
{
    Q_OBJECT

public:
    static DataUpload *instance();

    static QString moduleKey(EmBusinessType emBusinessType);
    // Builds the event of the run that just finished from the current rule
    // record and the window's setting groups, and sends it.
    void sendParameterEvent(qint64 nFiles, qint64 nSucceeded, qint64 nFailed);
    // Kind "1" (blKind) or "2"; false when statistics are off or nothing took it.
    bool send(bool blKind, const QString &strEventJson);

private:
    DataUpload() = default;
};
