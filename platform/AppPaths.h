#pragma once

#include <QString>

// The running executable's absolute path and folder ("/" separators), read from
// /proc/self/exe once; usable before the application object exists.
QString appFilePath();
QString appDirPath();
