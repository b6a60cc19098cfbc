#pragma once

#include <QString>

// The folder pictures of a test go to: VELMO_SHOTS_DIR when it is set, else
// build/screenshots/<szSub>/. Made when missing.
QString shotsDir(const QString &szSub);
