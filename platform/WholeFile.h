#pragma once

#include "EntryId.h"

#include <QByteArray>
#include <QString>

// Writes szData as the whole content of the file at szPath through the installed
// file system, never through a link at the path. With a non-null stReserved, only
// into the file createNewFile made with that identity: another entry put in its
// place meanwhile is left untouched (EntryReplaced). Without, into a new file or
// the regular file there. 0 or the failure code.
int saveWholeFile(const QString &szPath, const QByteArray &szData, const CEntryId &stReserved = CEntryId());
