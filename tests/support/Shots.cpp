#include "Shots.h"

#include <QDir>

QString shotsDir(const QString &szSub)
{
    const QString szDir = qEnvironmentVariableIsEmpty("VELMO_SHOTS_DIR")
                              ? QStringLiteral(VELMO_BIN_DIR "/../screenshots/") + szSub
                              : qEnvironmentVariable("VELMO_SHOTS_DIR");
    QDir().mkpath(szDir);
    return szDir;
}
