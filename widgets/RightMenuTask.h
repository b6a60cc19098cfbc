#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// A context-menu command handed over on a command line (nMenu 1): the argument
// "-rightmenu!cmd+N!filelist+NAME" names the command and the list file that
// holds its paths. Or the paths given to the program as plain arguments, as a
// file manager's "Open with" passes them (nMenu 0, the paths in stPaths): they
// go to the list of the current task.
struct CRightMenuTask
{
    int nMenu = 1;
    QMap<QString, QString> stItems;
    QStringList stPaths;
};

// The tasks of a handed-over command line in order: one for each "-rightmenu"
// argument, and one for all absolute paths together, where the first of them
// stands. The first argument names the program unless it is a "-rightmenu"
// argument. Every other argument is counted in nNotTaken.
QList<CRightMenuTask> tasksOfArguments(const QStringList &stArguments, int &nNotTaken);

// The command line as a start hands it over: the program and the options as
// they are, every other argument a path made absolute against szCurrentDir (a
// "file:" address gives its local path), since the running instance works in
// a folder of its own.
QStringList handOverArguments(const QStringList &stArguments, const QString &szCurrentDir);
// Takes out of stHanded (handOverArguments of the application's arguments,
// argv as the application was left with it) the paths whose bytes the
// locale's codec cannot give back from the text it read: a name written in
// another encoding reads as text that names another entry, or none. How many.
int takeOutUnreadablePaths(QStringList &stHanded, int argc, char **argv);
// The first instance's own command line, kept by the entry point before it
// changes the current folder; the application's arguments when none was kept.
void keepStartArguments(const QStringList &stArguments);
QStringList startArguments();

// The items of an argument beginning with "-rightmenu" (case-sensitive); false
// for any other argument. An item runs from a "!" to the next "+" (its key)
// and on to the next "!" or the end (its value); a later key replaces an
// earlier one, and a "!" without a "+" after it gives no item.
bool parseRightMenuArgument(const QString &szArgument, CRightMenuTask &stTask);

// A list file's content for stPaths (what the context-menu entry writes).
QByteArray encodeRightMenuList(const QStringList &stPaths);
// The paths of a list file: one Base64 line per path (characters outside the
// alphabet skipped), each UTF-16LE up to its first NUL.
QStringList decodeRightMenuList(const QByteArray &stContent);

// The name pattern of the list files the context-menu entry writes, for
// QTemporaryFile ("XXXXXX" becomes six letters or digits).
QString rightMenuListTemplate();
// Whether szName is a list-file name that pattern gives.
bool isRightMenuListName(const QString &szName);
