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
