#pragma once

#include <QString>

// Deletes a file; when that is denied because the owner may not write it, grants the
// owner write and tries once more. 0 or the Windows error code.
int deleteFileForce(const QString &szPath);
