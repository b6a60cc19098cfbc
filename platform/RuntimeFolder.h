#pragma once

#include "EntryAside.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The per-user runtime folder, where single-instance locks, local sockets and
// the shared hand-over block live: $XDG_RUNTIME_DIR when it is a folder of
// this user that only this user may enter (made 0700 when it is this user's
// but open to others), else a folder "Velmo-runtime-<uid>" in the temporary
// folder that this function makes 0700 and checks itself; where something
// else holds that name (another user's folder, socket, link or pipe),
// "Velmo-runtime-<uid>~2" … "~16" stand in, the same for every process of this
// user, with a warning. Empty when none can be had: no path may then be built
// on it. Usable before the application object exists.
QString runtimeFolder();

// The path of the entry strName in the runtime folder. An entry of that name
// that is not this user's (planted while the folder was open to others) is
// removed first, never followed when it is a link, once set aside and proven
// another user's there (EntryAside). Where it cannot be removed
// (another user's folder with something in it), "<name>~2" … "<name>~16" stand
// in, the first whose entry is free or this user's, the same for every process
// of this user, and a warning names the blocked entry once. stCompanions are
// suffixes of further entries the caller makes beside it (a lock's
// ".rmlock"): a name counts as free only with them. Empty when there is no
// runtime folder, the name is not a plain name, or no name is free.
QString runtimeEntryPath(const QString &strName, const QStringList &stCompanions = QStringList());

// Whether the entry szName of the runtime folder (fdFolder, opened once) can
// serve as this user's: missing, this user's, or another user's that went.
// Nobody else can enter the folder any more, so once gone it stays gone; it goes
// only once set aside through stCalls and proven another user's there
// (EntryAside), as another process of this user may take the name between the
// look and the removal. Another user's folder with anything in it stays.
bool isUsableRuntimeEntry(int fdFolder, const QByteArray &szName,
                          const EntryAside::CCalls &stCalls = EntryAside::CCalls());
