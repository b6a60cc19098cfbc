#pragma once

#include "FileInfo.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QSet>
#include <QStack>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <limits>
#include <memory>

class CFileTable;

// Business types: odd numbers list files, even numbers folders.
enum EmBusinessType {
    BusinessNone = 0,
    BusinessRenameFile = 1,
    BusinessRenameDir = 2,
    BusinessFileTime = 3,
    BusinessDirTime = 4,
    BusinessExtractFile = 5,
    BusinessExtractDir = 6,
    BusinessCreateFile = 7,
};

// Rule type of a spreadsheet rule file.
enum EmRuleType { RuleByOrder = 0, RuleByMatch = 1 };

// What an untyped workbook handle points to: an IExcelBook or a CSheetDocument.
enum EmExcelLibType { ExcelLibNone = 0, ExcelLibBook = 1, ExcelLibDocument = 2 };

// "No running number handed out yet".
constexpr qint64 kNoNumber = std::numeric_limits<qint64>::min();

// Result of one undone entry.
struct UndoResult
{
    int status = 0;    // 1 restored, 3 failed, 4 no longer listed
    QStringList texts; // status text, then the entry's old full path
};

// Rule parameters of one business type.
struct OperParam
{
    virtual ~OperParam() = default;

    QMutex mutex;
    int saveAsType = 0; // 0 in place, 1 move, 2 copy
    QString saveToDir;
    int ruleFlags = 0; // 1 name rule, 2 name numbering, 4 ext rule, 8 ext numbering, 0x10 times, 0x20 path
    int ruleFileType = 0;
    QMap<int, QString> ruleFilePaths;
    QMap<int, int> ruleFileLibTypes;
    QMap<int, void *> ruleFileBooks;
    QMap<int, QString> ruleFileSheets;
    QMap<int, int> ruleFileColumns;
    QMap<int, QVector<bool>> ruleFileRows;
    QSet<QString> unmatchedPaths;
    QHash<QString, QPair<int, int>> ruleFileNameIndex;

    int nameRuleKind = 0;
    int namePosMode = 0;
    int namePosIndex = 0;
    int namePosMax = 0;
    int nameCount = 0;
    QString nameInsertText;
    QString nameFindText;
    QString nameNewText;
    int nameOptions = 0; // 1 case, 2 Chinese, 4 swap
    QString nameSeparator;
    int nameCaseMode = 0;
    int nameChineseMode = 0; // 1 traditional, 2 simplified, 4 pinyin
    int numDateSource = 0;
    int numPlacement = 0;
    int numType = 0;
    int numRandomType = 0;
    int numDateFormat = 0;
    int numPos = 0;
    int numWidth = 0;
    int numIndex = 0;
    int numIndexMax = 0;
    qint64 numStart = 0;
    qint64 numStep = 0;
    qint64 numCurrent = 0;

    int extRuleKind = 0;
    int extPosMode = 0;
    int extPosIndex = 0;
    int extPosMax = 0;
    int extCount = 0;
    QString extInsertText;
    QString extFindText;
    QString extNewText;
    int extOptions = 0;
    QString extSeparator;
    int extCaseMode = 0;
    int extChineseMode = 0;
    int extNumPlacement = 0;
    int extNumType = 0;
    int extNumRandomType = 0;
    int extNumDateFormat = 0;
    int extNumPos = 0;
    int extNumWidth = 0;
    int extNumIndex = 0;
    int extNumIndexMax = 0;
    qint64 extNumStart = 0;
    qint64 extNumStep = 0;
    qint64 extNumCurrent = 0;

    QDateTime refDateTime;
    int timeAttrFlags = 0; // 1 creation, 2 modification, 4 access
    QDateTime createdTime;
    QDateTime modifiedTime;
    QDateTime accessedTime;

    QHash<QString, FileInfo> files;
    QStack<QList<FileInfo>> undoStack;
    QStack<QHash<QString, UndoResult>> undoResults;
    quint32 runId = 0;

    int longestNameLength = 0;
    QString longestNamePath;
    int longestPinyinLength = 0;
    QString longestPinyinPath;
};

// Records of business types 3 and 4.
struct TimeAttrOperParam : OperParam
{
    int createdEditStamp = 0;
    int modifiedEditStamp = 0;
};

// Records of business types 5 and 6.
struct ExtractOperParam : OperParam
{
    int exportFormat = 0; // 2 Word, 3 Excel, 6 text
    QString exportDir;
    QString exportName;
    QString exportExt;
    QString lastExportPath;
};

// Record of business type 7.
struct CreateOperParam : OperParam
{
    int createCount = 0;
    QString createDir;
    int createType = 0; // 1 folder, 2 docx, 3 xlsx, 4 pptx, 5 pdf, 6 txt, 7 other
    QMap<int, QString> createTemplates;
    QMap<int, QString> createExtensions;
};

// The process-wide rule parameter store.
class OperParamStore
{
public:
    bool enterRename = false;
    bool saveOperParam = false;
    bool autoCreateDir = false;
    bool autoRename = false;
    bool contextMenuItem = false;
    int businessType = 0;

    OperParam renameFile;
    OperParam renameDir;
    TimeAttrOperParam fileTimeAttr;
    TimeAttrOperParam dirTimeAttr;
    ExtractOperParam extractFileName;
    ExtractOperParam extractDirName;
    CreateOperParam createFile;

    // The record of a business type 1..7, null otherwise.
    OperParam *param(int nBusinessType);
    // The table of a business type 1..7 (holding its record), null otherwise.
    CFileTable *table(int nBusinessType) const;
    // The table of the current business type, null when none is selected.
    CFileTable *currentTable() const { return table(businessType); }

    OperParamStore();
    ~OperParamStore();
    OperParamStore(const OperParamStore &) = delete;
    OperParamStore &operator=(const OperParamStore &) = delete;

private:
    std::array<std::unique_ptr<CFileTable>, 8> m_tables; // by business type, 0 unused
};

OperParamStore &operParamStore();
OperParam &renameFileParam();
OperParam &renameDirParam();
TimeAttrOperParam &fileTimeAttrParam();
TimeAttrOperParam &dirTimeAttrParam();
ExtractOperParam &extractFileNameParam();
ExtractOperParam &extractDirNameParam();
CreateOperParam &createFileParam();
// The record of the current business type, null when none is selected.
OperParam *currentOperParam();
