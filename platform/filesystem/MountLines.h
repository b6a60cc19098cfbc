#pragma once

#include <QString>
#include <QStringList>

// One line of /proc/self/mountinfo: before " - " the mount fields, after it the
// file-system type, the source and the super options. Kept: what the program
// reads of it.
struct CMountLine
{
    QString device; // major:minor
    QString mountPoint;
    QStringList options;
    QString fsType;
};

namespace MountLines {

// Parses one line, unescaping the fields the kernel escapes; false for a line
// of another shape.
bool parse(const QString &szLine, CMountLine &stOut);

// The lines of this process's mount table now; empty when it cannot be read.
QStringList current();

} // namespace MountLines
