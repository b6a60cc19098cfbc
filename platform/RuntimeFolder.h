#pragma once

#include <QString>

// The per-user runtime folder ($XDG_RUNTIME_DIR, else a private folder Qt makes
// under /tmp): only its owner may enter it. Single-instance locks and local
// sockets live there. Usable before the application object exists.
QString runtimeFolder();
