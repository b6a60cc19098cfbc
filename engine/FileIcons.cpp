#include "FileIcons.h"

#include "ShellIcons.h"

QPixmap shell32Icon(int nId)
{
    return builtinShellIcon(nId);
}

QPixmap fileTypeIcon(const QString &szName)
{
    if (!szName.isEmpty()) {
        const QString szDotted = szName.startsWith(QLatin1Char('.')) ? szName : QLatin1Char('.') + szName;
        const QPixmap pm = shellFileIcon(szDotted);
        if (!pm.isNull())
            return pm;
    }
    // Kept until exit on purpose: a pixmap must not outlive the application object.
    static const QPixmap *s_lpFallback = new QPixmap(shell32Icon(1));
    return *s_lpFallback;
}

QPixmap folderIcon()
{
    const QPixmap pm = shellFolderIcon();
    return pm.isNull() ? shell32Icon(4) : pm;
}
