#pragma once

#include "IServiceExport.h"

#include <QMutex>

// Per-user paths of the built-in service component: <XDG data>/<product id>/<name>.
// The product folder is made on demand; "temp" is made as a folder only its
// owner may enter. Safe to call from any thread.
class CServicePaths : public IServicePathProvider
{
public:
    QString path(const QString &strProductId, const QString &strName) override;

private:
    QMutex m_mutex;
};
