/*
 * Puts the text of an in-cell edit into an entry's new name, keeping whole name and base name in
 * step.
 */
#include "RowEdits.h"

#include "FileInfo.h"

#include <QRegularExpression>

bool applyEditedName(FileInfo &stInfo, const QString &szText)
{
    if (stInfo.isDir || stInfo.suffix.isEmpty()) {
        static const QRegularExpression s_trailingBlanks(QStringLiteral("\\s* +$"));
        QString szName = szText;
        szName.remove(s_trailingBlanks);
        if (szName.isEmpty())
            return false;
        stInfo.newName = stInfo.newBaseName = szName;
        return true;
    }
    if (szText.trimmed().isEmpty())
        return false;
    // Both parts are filled in one pass, so a "%2" typed by the user stays text.
    stInfo.newName = QStringLiteral("%1.%2").arg(szText, stInfo.newSuffix);
    stInfo.newBaseName = szText;
    return true;
}
