#include "OperatorTexts.h"

#include "FolderTree.h"
#include "WinError.h"

#include <QCoreApplication>

namespace {

QString trOp(const char *szKey)
{
    return QCoreApplication::translate("FileInfoOperator", szKey);
}

} // namespace

bool isTargetExistsCode(int nCode)
{
    return nCode == WinError::FileExists || nCode == WinError::AlreadyExists;
}

QString incorrectFileNameText() { return trOp("Incorrect file name"); }
QString emptyBaseNameText()
{
    return trOp(QT_TRANSLATE_NOOP("FileInfoOperator", "The new name cannot be an extension alone"));
}
QString pathTooLongText() { return trOp("File path is too long"); }
QString createdUnsuccessfullyText() { return trOp("Created unsuccessfully"); }
QString unknownErrorText() { return trOp("Unknow error"); }
QString targetInsideSourceText() { return trOp("Target folder lies inside the source folder"); }
QString nameClashInsideText() { return trOp("Names inside the folder clash in the target (case or encoding)"); }
QString undecodableNameText() { return trOp("File name is not UTF-8 encoded; left untouched"); }
QString replacedSinceText() { return trOp("Another entry is now at this path; left untouched"); }
QString foreignKeptText() { return trOp("Folder holds entries the copy did not make; they were kept"); }

QString operatorErrorText(int nCode, EmOperatorTextSet emSet)
{
    switch (nCode) {
    case WinError::SharingViolation:
        return trOp("File is occupied");
    case WinError::FileNotFound:
    case WinError::PathNotFound:
        return trOp("File doesn't exist");
    case WinError::AccessDenied:
        return trOp("Access is denied");
    case WinError::FileExists:
        if (emSet == TextSetRename)
            return trOp("File already exist");
        break;
    case WinError::AlreadyExists:
        if (emSet != TextSetClashRetry)
            return trOp("File already exist");
        break;
    case WinError::Cancelled:
        if (emSet != TextSetTime)
            return QStringLiteral("用户取消");
        break;
    case WinError::CannotMake:
        if (emSet == TextSetRename || emSet == TextSetClashRetry)
            return createdUnsuccessfullyText();
        break;
    case WinError::NotSupported:
        // Some systems keep a creation time of their own; say so rather than "unknown".
        if (emSet == TextSetTime)
            return trOp("Creation time cannot be changed");
        break;
    case WinError::PathTooLong:
        if (emSet == TextSetUndo)
            return QStringLiteral("删除失败");
        if (emSet != TextSetTime)
            return pathTooLongText();
        break;
    case kTargetInsideSource:
        if (emSet == TextSetRename || emSet == TextSetClashRetry)
            return targetInsideSourceText();
        break;
    case kNameClashInside:
        return nameClashInsideText();
    case kUndecodableName:
        return undecodableNameText();
    case kReplacedSince:
        return replacedSinceText();
    case kForeignKept:
        return foreignKeptText();
    default:
        break;
    }
    return unknownErrorText();
}
