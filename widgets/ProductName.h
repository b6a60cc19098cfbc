#pragma once

#include <QString>

// The product's display name: the window title, and the name handed to the
// maker's components.
inline QString productDisplayName()
{
    return QStringLiteral("Velmo文件批量重命名");
}
