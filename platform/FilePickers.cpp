/*
 * Shows modal Qt dialogs for picking files or folders and hands back absolute paths with '/'
 * separators. A picker asks the installed answerer first; without one it builds a dialog, sets it
 * up through the shared helper and runs it through another, which also turns the result into
 * paths. For files, the filter text is split into types, and each type is rewritten into the form
 * the dialog parses. The answerer is the one piece of state that outlives a call.
 */
#include "FilePickers.h"

#include "KeyboardReturn.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <utility>

QList<CFileTypeFilter> parseFileTypeFilter(const QString &szFilter)
{
    QList<CFileTypeFilter> stTypes;
    if (szFilter.isEmpty())
        return stTypes;
    QStringList stEntries;
    // Once ";;" occurs, line breaks no longer part entries: one inside a pattern becomes a ';'
    // below.
    if (szFilter.contains(QLatin1String(";;")))
        stEntries = szFilter.split(QStringLiteral(";;"));
    else
        stEntries = szFilter.split(QRegularExpression(QStringLiteral("\\r?\\n")));
    static const QRegularExpression reSeparators(QStringLiteral("[;\\s]+"));
    for (const QString &szEntry : stEntries) {
        // The last '(' counts, so "Sheets (old) (*.xls; *.xlsx)" yields "*.xls;*.xlsx" and not
        // "old".
        const int nOpen = szEntry.lastIndexOf(QLatin1Char('('));
        const int nClose = nOpen >= 0 ? szEntry.indexOf(QLatin1Char(')'), nOpen) : -1;
        QString szPattern = (nClose >= 0 ? szEntry.mid(nOpen + 1, nClose - nOpen - 1) : szEntry).trimmed();
        if (szPattern.isEmpty())
            szPattern = QStringLiteral("*");
        szPattern.replace(reSeparators, QStringLiteral(";"));
        // Blank entries are kept too, as "*": dropping one would shift the positions that
        // nSelectedFilter counts.
        stTypes.append({szEntry, szPattern});
    }
    return stTypes;
}

// The dialog reads a type's patterns from a trailing "(...)" separated by blanks, so
// the entry's own group is rewritten (or one is added) in that form.
static QString dialogNameFilter(const CFileTypeFilter &stType)
{
    const QString szPatterns = stType.szPattern.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    const QString szName = stType.szName.trimmed();
    const int nOpen = szName.lastIndexOf(QLatin1Char('('));
    // Only a group closing the name is cut off: "Sheets (old) (*.xls;*.xlsx)" becomes "Sheets
    // (old) (*.xls *.xlsx)", while a bare "*.txt" becomes "*.txt (*.txt)".
    const QString szLabel = nOpen >= 0 && szName.endsWith(QLatin1Char(')')) ? szName.left(nOpen).trimmed() : szName;
    return szLabel.isEmpty() ? QStringLiteral("(%1)").arg(szPatterns)
                             : QStringLiteral("%1 (%2)").arg(szLabel, szPatterns);
}

static void prepareDialog(QFileDialog &dlg, const QString &szTitle, const QString &szDir)
{
    if (!szTitle.isEmpty())
        dlg.setWindowTitle(szTitle);
    // Without a folder of its own the dialog would open in the current folder,
    // which the program sets to its own folder at start: the home folder instead.
    if (!szDir.isEmpty() && QFileInfo(szDir).isDir())
        dlg.setDirectory(QDir::fromNativeSeparators(szDir));
    else
        dlg.setDirectory(QDir::homePath());
    dlg.setOption(QFileDialog::DontResolveSymlinks);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
}

static QStringList chosenPaths(QFileDialog &dlg, QWidget *lpParent)
{
    // Made before the dialog runs; giveBack comes after the dialog is hidden and ahead of the
    // early return, so a cancelled dialog passes through it as well.
    const CKeyboardReturn stKeyboard(lpParent);
    const int nResult = dlg.exec();
    dlg.hide();
    stKeyboard.giveBack();
    QStringList stPaths;
    if (nResult != QDialog::Accepted)
        return stPaths;
    // absoluteFilePath leaves links unresolved, in keeping with DontResolveSymlinks;
    // canonicalFilePath would return their targets.
    for (const QString &szPath : dlg.selectedFiles())
        stPaths << QDir::fromNativeSeparators(QFileInfo(szPath).absoluteFilePath());
    return stPaths;
}

namespace {
FilePickerAnswerer &pickerAnswerer()
{
    static FilePickerAnswerer s_fnAnswerer;
    return s_fnAnswerer;
}
}

FilePickerAnswerer setFilePickerAnswerer(FilePickerAnswerer fnAnswerer)
{
    // Passing an empty function brings the dialogs back; passing the returned one restores the
    // earlier state.
    return std::exchange(pickerAnswerer(), std::move(fnAnswerer));
}

QStringList getOpenFileNamesNative(QWidget *lpParent, bool blMultiple, const QString &szTitle,
                                   const QString &szDir, const QString &szFilter, int nSelectedFilter)
{
    // Checked before any dialog is built. The parent and nSelectedFilter are not part of the
    // request.
    if (pickerAnswerer())
        return pickerAnswerer()({false, blMultiple, szTitle, szDir, szFilter});
    QFileDialog dlg(lpParent);
    prepareDialog(dlg, szTitle, szDir);
    dlg.setFileMode(blMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const QList<CFileTypeFilter> stTypes = parseFileTypeFilter(szFilter);
    if (!stTypes.isEmpty()) {
        QStringList stFilters;
        for (const CFileTypeFilter &st : stTypes)
            stFilters << dialogNameFilter(st);
        dlg.setNameFilters(stFilters);
        // Counts from 0; an index outside the list, such as -1, leaves the dialog's own choice of
        // type.
        if (nSelectedFilter >= 0 && nSelectedFilter < stFilters.size())
            dlg.selectNameFilter(stFilters.at(nSelectedFilter));
    }
    return chosenPaths(dlg, lpParent);
}

QStringList getExistingDirectoriesNative(QWidget *lpParent, bool blMultiple, const QString &szTitle,
                                         const QString &szDir)
{
    if (pickerAnswerer())
        return pickerAnswerer()({true, blMultiple, szTitle, szDir, QString()});
    QFileDialog dlg(lpParent);
    prepareDialog(dlg, szTitle, szDir);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    if (blMultiple) {
        // Desktop folder dialogs pick one folder; the built-in one can pick several.
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        // Must follow the switch to the built-in dialog, whose child views these are. Matching by
        // object name leaves other views, such as the sidebar, as they were.
        for (QAbstractItemView *lpView : dlg.findChildren<QAbstractItemView *>(QString(), Qt::FindChildrenRecursively)) {
            if (lpView->objectName() == QLatin1String("listView") || lpView->objectName() == QLatin1String("treeView"))
                lpView->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
    }
    return chosenPaths(dlg, lpParent);
}
