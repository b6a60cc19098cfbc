#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// A context-menu command handed over on a command line: the argument
// "-rightmenu!cmd+N!filelist+NAME" names the command and the list file that
// holds its paths.
struct CRightMenuTask
{
    int nMenu = 1;
    QMap<QString, QString> stItems;
};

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
