#pragma once

#include <QString>
#include <functional>

// Copying and deleting whole folder trees for the operating worker. Links are
// never followed: they are copied and deleted as links. Both stop before the
// next entry once fnKeepGoing turns false.

// Copies folder szSrc to szDst, which must not exist yet: 0 on success, 183
// when szDst exists, 82 when a folder cannot be made, 1223 when stopped, the
// code of the first file or link that cannot be copied, or
// kTargetInsideSource when szDst lies inside szSrc (nothing is made then).
// Pipes, sockets and devices are left out unopened. Nothing already copied
// is removed on failure.
int copyFolderTree(const QString &szSrc, const QString &szDst, const std::function<bool()> &fnKeepGoing);

// Deletes folder szDir with everything in it: -1 when it still exists
// afterwards (also after a stop), otherwise the last code met, 0 when every
// deletion succeeded. A link, even to a folder, is removed as a link.
int removeFolderTree(const QString &szDir, const std::function<bool()> &fnKeepGoing);

// Whether szPath is szFolder or lies inside it, links resolved as far as
// the paths exist.
bool isSameOrInside(const QString &szPath, const QString &szFolder);

// The program's own code for a copy refused because its target lies inside its source.
constexpr int kTargetInsideSource = -2;
