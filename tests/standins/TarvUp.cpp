// Stands in for the updater in the window tests that accept an update: it
// records what it was given, as the updater does, and ends. The updater itself
// would then wait for a user and open the program, here the test, again.

#include "CBLLAppUpdate.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return CBLLAppUpdate::recordUpdaterArguments(QCoreApplication::arguments().mid(1)) ? 0 : 3;
}
