#pragma once

#include <QFlags>

// The closed sets of codes of the rule records. The values are those the
// settings file stores and the window's button ids carry: never renumber them.

// Business types: odd numbers list files, even numbers folders. None means
// that no type is selected.
enum class EmBusinessType {
    None = 0,
    RenameFile = 1,
    RenameDir = 2,
    FileTime = 3,
    DirTime = 4,
    ExtractFile = 5,
    ExtractDir = 6,
    CreateFile = 7,
};
// The names the code has always used, as typed constants: no int converts to a
// business type without businessTypeOf.
constexpr EmBusinessType BusinessNone = EmBusinessType::None;
constexpr EmBusinessType BusinessRenameFile = EmBusinessType::RenameFile;
constexpr EmBusinessType BusinessRenameDir = EmBusinessType::RenameDir;
constexpr EmBusinessType BusinessFileTime = EmBusinessType::FileTime;
constexpr EmBusinessType BusinessDirTime = EmBusinessType::DirTime;
constexpr EmBusinessType BusinessExtractFile = EmBusinessType::ExtractFile;
constexpr EmBusinessType BusinessExtractDir = EmBusinessType::ExtractDir;
constexpr EmBusinessType BusinessCreateFile = EmBusinessType::CreateFile;
// Every selectable business type, in order.
constexpr EmBusinessType kBusinessTypes[] = {BusinessRenameFile, BusinessRenameDir,  BusinessFileTime,
                                             BusinessDirTime,    BusinessExtractFile, BusinessExtractDir,
                                             BusinessCreateFile};

// The business type a number from outside names (a setting, a saved record, a
// button id, a command line): None for anything outside 1..7.
constexpr EmBusinessType businessTypeOf(int nValue)
{
    return nValue >= 1 && nValue <= 7 ? static_cast<EmBusinessType>(nValue) : EmBusinessType::None;
}

// Whether a business type lists folders (2, 4, 6), or files (1, 3, 5).
constexpr bool listsFolders(EmBusinessType emType)
{
    return emType != EmBusinessType::None && static_cast<int>(emType) % 2 == 0;
}
constexpr bool listsFiles(EmBusinessType emType)
{
    return emType == EmBusinessType::RenameFile || emType == EmBusinessType::FileTime
        || emType == EmBusinessType::ExtractFile;
}

// Whether a business type renames, moves or copies (1, 2), or changes times (3, 4).
constexpr bool isRenameBusiness(EmBusinessType emType)
{
    return emType == EmBusinessType::RenameFile || emType == EmBusinessType::RenameDir;
}
constexpr bool isTimeBusiness(EmBusinessType emType)
{
    return emType == EmBusinessType::FileTime || emType == EmBusinessType::DirTime;
}
// Whether a business type exports a name list (5, 6).
constexpr bool isExtractBusiness(EmBusinessType emType)
{
    return emType == EmBusinessType::ExtractFile || emType == EmBusinessType::ExtractDir;
}

// Checked setting type of a business type: the ids of its setting buttons
// (creation offers Custom and Import only), None for the other types.
enum class EmSettingType { None = 0, Custom = 1, Insert = 2, Replace = 3, Delete = 4, Import = 5 };

// Where renamed entries go.
enum class EmSaveAsType { InPlace = 0, Move = 1, Copy = 2 };

// Which rules a record applies.
enum class EmRuleFlag {
    NameRule = 0x1,
    NameNumbering = 0x2,
    ExtRule = 0x4,
    ExtNumbering = 0x8,
    Times = 0x10,      // change the times (types 3 and 4), export them (5 and 6)
    ExportPath = 0x20, // extraction only
};
Q_DECLARE_FLAGS(RuleFlags, EmRuleFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(RuleFlags)

// Text rule of a name or an extension. 3 and 5 are not used.
enum class EmRuleKind {
    None = 0,
    Insert = 1,
    NewText = 2,         // the whole name becomes a text
    FindReplace = 4,
    DeleteByPosition = 6,
    DeleteText = 7,
    DeletePattern = 8,
    Imported = 9,        // the name comes from the rule file
    Extraction = 10,     // types 5 and 6; as an extension kind: export with the extension
};

// Position of an insertion (Start, End, AtIndex) or of a deletion by position
// (Start: counted from the start, End: from the end).
enum class EmPosMode { None = 0, Start = 1, End = 2, AtIndex = 3 };

// Further conversions of a name or an extension.
enum class EmTextOption { Case = 0x1, Chinese = 0x2, Swap = 0x4 };
Q_DECLARE_FLAGS(TextOptions, EmTextOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TextOptions)

enum class EmCaseMode {
    None = 0,
    WordsUpper = 1, // first letter of every word upper
    FirstUpper = 2, // first letter of the name upper
    WordsLower = 3,
    FirstLower = 4,
    AllLower = 5,
    AllUpper = 6,
};

enum class EmChineseMode { Traditional = 0x1, Simplified = 0x2, Pinyin = 0x4 };
Q_DECLARE_FLAGS(ChineseModes, EmChineseMode)
Q_DECLARE_OPERATORS_FOR_FLAGS(ChineseModes)

// Whether a number is added to the text or replaces it.
enum class EmNumPlacement { None = 0, Add = 1, Replace = 2 };

enum class EmNumType { None = 0, Decimal = 1, Letters = 2, Random = 3, Date = 4 };

enum class EmRandomType { None = 0, LettersAndDigits = 1, Digits = 2, Letters = 3 };

// Where an added number goes.
enum class EmNumPos { None = 0, Before = 1, After = 2, AtIndex = 3 };

// The moment a date number shows.
enum class EmDateSource { None = 0, Reference = 1, Created = 2, Modified = 3 };

// Times a time change sets (all three) or an extraction exports (the first two).
enum class EmTimeAttr { Created = 0x1, Modified = 0x2, Accessed = 0x4 };
Q_DECLARE_FLAGS(TimeAttrs, EmTimeAttr)
Q_DECLARE_OPERATORS_FOR_FLAGS(TimeAttrs)

enum class EmExportFormat { None = 0, Word = 2, Excel = 3, Text = 6 };

enum class EmCreateType { None = 0, Folder = 1, Word = 2, Excel = 3, Ppt = 4, Pdf = 5, Txt = 6, Other = 7 };

// Rule type of a spreadsheet rule file.
enum class EmRuleType { ByOrder = 0, ByMatch = 1 };

// What an untyped workbook handle points to: an IExcelBook or a CSheetDocument.
enum class EmExcelLibType { None = 0, Book = 1, Document = 2 };

// The number a code stores as, and the code of a stored number.
template <typename Enum>
constexpr int codeOf(Enum emValue)
{
    return static_cast<int>(emValue);
}
template <typename Enum>
constexpr Enum fromCode(int nCode)
{
    return static_cast<Enum>(nCode);
}
// A business type comes from a number only through businessTypeOf, which checks it.
template <>
constexpr EmBusinessType fromCode<EmBusinessType>(int) = delete;
