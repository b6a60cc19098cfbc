#pragma once

#include "RuleCodes.h"
#include "platform/filesystem/CHeldFolder.h"
#include "platform/filesystem/IHeldFile.h"

#include <QString>
#include <memory>

// Pieces of the export of name lists (business types 5 and 6).

// What an export writes besides the name, fixed per run from the record.
struct ExportSwitches
{
    bool withExtension = false;
    bool location = false;
    bool created = false;
    bool modified = false;

    // From OperParam::ruleFlags, ext.ruleKind and timeAttrFlags.
    static ExportSwitches fromRecord(RuleFlags ruleFlags, EmRuleKind emExtRuleKind, TimeAttrs timeAttrs);
};

// The name of an entry as exported: the whole file name for a folder on disk or
// with the extension switch on, else everything before the last dot.
QString exportedName(const QString &szPath, bool blWithExtension);
// The same, fnIsFolder telling whether szPath is a folder on disk; it is asked
// only about a name with a dot.
template <typename IsFolder>
QString exportedName(const QString &szPath, bool blWithExtension, IsFolder fnIsFolder)
{
    const int nSlash = szPath.lastIndexOf(QLatin1Char('/'));
    const int nDot = blWithExtension ? -1 : szPath.lastIndexOf(QLatin1Char('.'));
    if (nDot <= nSlash || fnIsFolder())
        return szPath.mid(nSlash + 1);
    return szPath.mid(nSlash + 1, nDot - nSlash - 1);
}

// A name or location as a Word or text export writes it, so that each entry stays
// one paragraph or line: a control character (a Linux name may hold a line break
// or a tab) becomes its visible symbol of Unicode's Control Pictures, U+2400 plus
// its code ("\n" reads "␊", "\t" "␉"; DEL U+2421 "␡"), the other line breaks
// (U+0085, U+2028, U+2029) U+2424 "␤", and U+FFFE and U+FFFF, which a document
// cannot hold, U+FFFD. lpReplaced, when given, is set when a character was replaced
// and left as it was otherwise. A workbook's cell holds them all as they are.
QString recordText(const QString &szText, bool *lpReplaced = nullptr);

// A row's line for Word and text exports: the name, then each switched-on cell
// text after two blanks, name and location as recordText gives them.
QString exportLine(const QString &szName, const ExportSwitches &stSwitches, const QString &szLocation,
                   const QString &szCreated, const QString &szModified, bool *lpReplaced = nullptr);

// The export path "dir/name.ext", or the first free "dir/name(n).ext" (no dot
// when the extension is empty), as a look finds it now: nothing is made.
QString freeExportPath(const QString &szDir, const QString &szName, const QString &szExt);

// The same in the held folder stIn (its path the one it was held at), each
// name tried created as a new empty file, exclusively, by name in that very
// folder, so nothing existing is ever overwritten and nothing lands in a
// folder put under its path meanwhile; that file is held open in lpReserved
// until the export is written: the only file the export writes. An empty
// result means no path could be taken; lpFailure, when given, then gets the
// code of the creation that failed (FolderMoved where the folder is no longer
// at its path).
QString reserveExportPath(const CHeldFolder &stIn, const QString &szName, const QString &szExt,
                          std::unique_ptr<IHeldFile> &lpReserved, int *lpFailure = nullptr);

// Writes szData as the whole content of the export's file, held since it was
// reserved at szPath: 0 only when it was written whole and szPath still leads to
// it. A user who removed or replaced it meanwhile gets EntryReplaced, and what is
// at szPath now is neither written nor opened; one who wrote into it in place
// gets EntryChanged, and their bytes stay.
int writeReservedExport(const QString &szPath, IHeldFile &stReserved, const QByteArray &szData);

// After a failed export into the file reserved at szPath: empties it through the
// held descriptor, so that no cut-short file is ever left under the export's name,
// and removes it only while szPath still leads to it; whatever has taken its place
// stays as it is, and so does the file once a user wrote into it.
void dropReservedExport(const QString &szPath, IHeldFile &stReserved);
