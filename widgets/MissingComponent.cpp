/*
 * Reports a fatal absence in a message box or on standard error, then exits the process.
 */
#include "MissingComponent.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

void endForMissingComponent(const QString &szTitle, const QString &szText, int nExitCode)
{
    // The cast also gives null when no application object exists yet.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QMessageBox box(QMessageBox::NoIcon, szTitle, szText, QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(szText));
    }
    std::exit(nExitCode);
}
