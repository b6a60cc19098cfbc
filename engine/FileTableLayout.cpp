/*
 * Answers layout questions about the file tables by switching on the business type, with file and
 * folder variants sharing one case. The header list is the base for the column count, while the
 * status column comes from the enums in the header file, so the two must be kept in step by hand.
 * The functions hold no state and can be called in any order.
 */
#include "FileTableLayout.h"

#include "OperParamStore.h"

#include <QtGlobal>

namespace FileTableLayout {

int statusColumn(EmBusinessType emBusinessType)
{
    switch (emBusinessType) {
    case BusinessRenameFile: case BusinessRenameDir: return Rename::Status;
    case BusinessFileTime: case BusinessDirTime: return Time::Status;
    case BusinessExtractFile: case BusinessExtractDir: return Extract::Status;
    case BusinessCreateFile: return Create::Status;
    default: return -1;
    }
}

// Counted from the header list, so a new header widens the table by itself; an unknown type gives
// an empty list and so 0. The list is built anew on each call.
int columnCount(EmBusinessType emBusinessType)
{
    return headerKeys(emBusinessType).size();
}

QStringList headerKeys(EmBusinessType emBusinessType)
{
    switch (emBusinessType) {
    case BusinessRenameFile: case BusinessRenameDir:
        // The order must follow Rename::Column: "Execution status" is at index 3, which is
        // Rename::Status. QT_TRANSLATE_NOOP only marks the text for extraction and leaves it
        // untranslated.
        return {QT_TRANSLATE_NOOP("CFramelessWindow", "Original file name"),
                QT_TRANSLATE_NOOP("CFramelessWindow", "New file name"),
                QT_TRANSLATE_NOOP("CFramelessWindow", "File location"),
                QT_TRANSLATE_NOOP("CFramelessWindow", "Execution status"),
                QT_TRANSLATE_NOOP("CFramelessWindow", "Operation")};
    case BusinessFileTime: case BusinessDirTime:
        return {QT_TRANSLATE_NOOP("CFramelessWindow", "File name"),
                QT_TRANSLATE_NOOP("CFramelessWindow", "Create time"),
                QT_TRANSLATE_NOOP("CFramelessWindow", "Modification time"),
                QT_TRANSLATE_NOOP("CFramelessWindow", "Execution status"),
                QT_TRANSLATE_NOOP("CFramelessWindow", "Operation")};
    case BusinessExtractFile: case BusinessExtractDir:
        // Two time columns after the location put the status at index 4 here, matching
        // Extract::Status.
        return {QT_TRANSLATE_NOOP("CFramelessWindow", "File name"),
                QT_TRANSLATE_NOOP("CFramelessWindow", "File location"),
                QT_TRANSLATE_NOOP("CFramelessWindow", "Create time"),
                QT_TRANSLATE_NOOP("CFramelessWindow", "Modification time"),
                QT_TRANSLATE_NOOP("CFramelessWindow", "Execution status"),
                QT_TRANSLATE_NOOP("CFramelessWindow", "Operation")};
    case BusinessCreateFile:
        return {QT_TRANSLATE_NOOP("CFramelessWindow", "File name"),
                QT_TRANSLATE_NOOP("CFramelessWindow", "File path"),
                QT_TRANSLATE_NOOP("CFramelessWindow", "Execution status"),
                QT_TRANSLATE_NOOP("CFramelessWindow", "Operation")};
    default:
        return {};
    }
}

} // namespace FileTableLayout
