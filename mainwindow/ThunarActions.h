#pragma once

#include "FileManagerEntries.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Thunar keeps its custom actions, the user's and the program's, in one file,
// $XDG_CONFIG_HOME/Thunar/uca.xml. The program's actions are told apart by
// their unique ids ("velmo-<command>"); everything else in the file is the
// user's and stays as it is, byte for byte.

// The id of the program's action for a command.
QString thunarActionId(int nCommand);

// szFile with the program's actions removed and, when stCommands is not empty,
// added again at the end of the list, each starting szStarter. The file's other
// text is kept as it is; an empty szFile is taken as an empty list. None when
// szFile is not a well-formed <actions> list: such a file is left alone.
std::optional<QString> mergeThunarActions(const QString &szFile, const QList<CContextMenuCommand> &stCommands,
                                          const QString &szStarter);

// The unique ids of every action in szFile (a well-formed list), in file order.
QStringList thunarActionIds(const QString &szFile);
