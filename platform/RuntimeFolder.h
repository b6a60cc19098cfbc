#pragma once

#include <QString>

// The per-user runtime folder, where single-instance locks, local sockets and
// the shared hand-over block live: $XDG_RUNTIME_DIR when it is a folder of
// this user that only this user may enter (made 0700 when it is this user's
// but open to others), else a folder "Velmo-runtime-<uid>" in the temporary
// folder that this function makes 0700 and checks itself. Empty when neither
// can be had: no path may then be built on it. Usable before the application
// object exists.
QString runtimeFolder();

// The path of the entry strName in the runtime folder. An entry of that name
// that is not this user's (planted while the folder was open to others) is
// removed first, never followed when it is a link; empty when there is no
// runtime folder, the name is not a plain name, or such an entry stays.
QString runtimeEntryPath(const QString &strName);
