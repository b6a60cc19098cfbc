#pragma once

#include <QString>

// Rules for names the program gives to entries.

// The longest text, in UTF-16 units, a rule field and a rule file's new name take.
// What a name may be on disk is the file system's to say (NameLimits.h).
constexpr int kMaxPathUnits = 260;

// Every line break ("\n" or "\r\n") and every tab becomes one blank: pasted
// lines and table cells join into one name.
QString replaceLineBreaks(const QString &szText);

// Whether szName may be used as a file name: no control character, none of / \ < > : " | ? *,
// no half of a UTF-16 surrogate pair without its other half, optionally not a reserved
// device name, no trailing blank, at most 260 UTF-16 units.
bool isValidFileName(const QString &szName, bool blCheckReserved, bool blCheckTrailingBlank,
                     bool blCheckLength);

// Whether the program may give an entry the name szName (a rename, a creation, a
// rule file's new name): valid with the reserved-name check, and not made of dots
// alone ("." and ".." name a folder, not an entry), so that a name can never lead
// out of its folder. Its length is measured against the target (NameLimits.h).
bool isSafeNewName(const QString &szName);

// Whether szNewName leaves an entry with nothing before its extension (".txt"; a
// folder's base name is its whole name, so only an empty one) where szOldName had
// an extension behind a base ("a.txt"), or where there is no old name (an entry yet
// to be made). A leading dot hides a file on this system, so such a name is refused
// rather than made; a file whose own name has no base (".profile") may keep it, and
// one without an extension ("a" to ".a") is refused as hidden (hidesEntry).
bool emptiesBaseName(const QString &szOldName, const QString &szNewName, bool blDir);

// Whether szNewName begins with a dot where szOldName did not, or where there is no
// old name: the entry would be hidden on this system ("abc.txt" to "..txt", "a.tar.gz"
// to ".tar.gz", a folder "abc" to ".x"), so such a name is refused as well.
bool hidesEntry(const QString &szOldName, const QString &szNewName);
