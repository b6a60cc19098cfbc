#include "FileIcons.h"

#include "ShellIcons.h"

#include <QHash>

QPixmap shell32Icon(int nId)
{
    return builtinShellIcon(nId);
}

QPixmap fileTypeIcon(const QString &szName)
{
    // Kept until exit on purpose: a pixmap must not outlive the application object.
    static const QPixmap *s_lpFallback = new QPixmap(shell32Icon(1));
    if (szName.isEmpty())
        return *s_lpFallback;
    // The table asks at every paint of a name: one lookup per extension.
    static QHash<QString, QPixmap> *s_lpByExtension = new QHash<QString, QPixmap>;
    const QString szExtension = szName.mid(szName.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    auto it = s_lpByExtension->constFind(szExtension);
    if (it == s_lpByExtension->constEnd()) {
        const QPixmap pm = shellFileIcon(QLatin1Char('.') + szExtension);
        it = s_lpByExtension->insert(szExtension, pm.isNull() ? *s_lpFallback : pm);
    }
    return *it;
}

QPixmap folderIcon()
{
    const QPixmap pm = shellFolderIcon();
    return pm.isNull() ? shell32Icon(4) : pm;
}
