#include "RuntimeFolder.h"

#include <QStandardPaths>

QString runtimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}
