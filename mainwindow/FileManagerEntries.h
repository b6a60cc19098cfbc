#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The program's commands in the file managers' context menus (Nautilus, Dolphin,
// Thunar, Nemo), each through the manager's own mechanism, each starting the
// right-menu starter with the command and the selection. They are files in the
// user's own XDG folders, there exactly while the context-menu switch is on.

// One context-menu command: its number as the hand-over takes it, its label.
struct CContextMenuCommand
{
    int nCommand = 0;
    QString szLabel;
};
// The seven commands, labels translated, in menu order.
QList<CContextMenuCommand> contextMenuCommands();

// A file of the program's own in a file manager's folder: its path under the
// data folder (XDG_DATA_HOME), its content, whether it must be executable.
struct CFileManagerFile
{
    QString szRelativePath;
    QByteArray szContent;
    bool blExecutable = false;
};
// The files for Nautilus (a python extension), Dolphin (a service menu) and
// Nemo (one action per command), each starting szStarter. Each begins with
// kEntryMark in a comment, which tells the program's own files from others.
// Nautilus keeps an extension it loaded until it ends, so the extension also
// shows nothing while the switch's marker szMarker exists.
QList<CFileManagerFile> fileManagerFiles(const QString &szStarter, const QString &szMarker);
extern const char kEntryMark[];
// Paths (under the data folder) earlier versions wrote their files under and
// this one does not: a file of the program's own there goes, on and off.
QStringList retiredFileManagerFiles();

// The shell words of Exec in a desktop entry (quoted as freedesktop.org's
// desktop entry rules want, then escaped for the key file) and of a command line.
QString desktopExecArgument(const QString &szArgument);
QString shellQuoted(const QString &szArgument);

// Brings the entries in line with the switch: on, every file is written (only
// where szStarter exists) unless a file of the user's own holds its name, and the
// program's actions are added to Thunar's uca.xml; off, the program's own files
// go with what Python compiled of the Nautilus extension and the folders the
// program made for them (remembered beside szMarker) once empty, and only its
// actions leave uca.xml. Files of earlier versions under names no longer used
// go either way. The user's own entries and actions are never changed. How
// many entries could not be brought in line (0: all).
int syncFileManagerEntries(const QString &szStarter, const QString &szMarker, bool blShown);
