#pragma once

#include "IServiceExport.h"

#include <QMutex>

// Per-user paths of the built-in service component: <XDG data>/<product id>/<name>.
// The product folder and "temp" are made on demand as folders only their
// owner may enter. Safe to call from any thread.
class CServicePaths : public IServicePathProvider
{
public:
    QString path(const QString &strProductId, const QString &strName) override;

private:
    QMutex m_mutex;
};
