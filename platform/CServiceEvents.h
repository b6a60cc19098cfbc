#pragma once

#include "IServiceExport.h"

#include <QMutex>

// Usage events of the built-in service component: once started, each report is
// appended as one JSON line to "events.jsonl" in the component's data folder.
// Nothing leaves the machine.
class CServiceEvents : public IServiceEventReporter
{
public:
    // The file of the data folder the events go to.
    static constexpr char kFileName[] = "events.jsonl";

    void setDataFolder(const QString &strFolder);

    void start() override;
    bool report(const char *lpKind, const QString &strJson) override;
    QString sessionId() override;
    void setAppSecret(const QString &strSecret) override;
    void setProductCode(const QString &strCode) override;
    void setMode(int nMode) override;

private:
    QMutex m_mutex;
    QString m_strFolder;
    QString m_strSession;
    QString m_strProductCode;
    int m_nMode = 0;
};
