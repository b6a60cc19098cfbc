#include "FolderShowing.h"

#include <QCursor>
#include <QGuiApplication>

namespace FolderShowing {

namespace {
// Puts the busy cursor up; what it gives back takes it down.
IFileRevealer::Settled busyUntilSettled()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    return [] { QGuiApplication::restoreOverrideCursor(); };
}
} // namespace

bool revealFile(const QString &szPath, const IFileRevealer::NotShown &fnNotShown)
{
    return IFileRevealer::current()->revealFile(szPath, fnNotShown, busyUntilSettled());
}

bool openFolder(const QString &szFolder, const IFileRevealer::NotShown &fnNotShown)
{
    return IFileRevealer::current()->openFolder(szFolder, fnNotShown, busyUntilSettled());
}

} // namespace FolderShowing
