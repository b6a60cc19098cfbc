#pragma once

#include "IServiceExport.h"

#include <QMutex>

// Per-user paths of the built-in service component: <XDG data>/<product id>/<name>.
// The product folder and "temp" are made on demand as folders only their
// owner may enter; where the product folder cannot be, everything but the
// settings file goes to the private stand-in of privateProductFolder, and an
// empty path means there is none. Safe to call from any thread.
class CServicePaths : public IServicePathProvider
{
public:
    QString path(const QString &strProductId, const QString &strName) override;

private:
    QMutex m_mutex;
};
