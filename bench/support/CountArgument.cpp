/*
 * Parses the count with toInt(), which yields 0 for unreadable or overflowing text, so "abc" ends
 * in the usage line as "0" does.
 */
#include "CountArgument.h"

#include <QByteArray>
#include <QFileInfo>

#include <cstdio>

int countArgument(int argc, char *argv[], int nDefault)
{
    const int nCount = argc > 1 ? QByteArray(argv[1]).toInt() : nDefault;
    if (nCount <= 0) {
        std::fprintf(stderr, "usage: %s [N]\n", qPrintable(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()));
        return 0;
    }
    return nCount;
}
