#pragma once

#include "FileInfo.h"
#include "RuleCodes.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QStack>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <limits>
#include <memory>
#include <mutex>

class CFileTable;

// "No running number handed out yet".
constexpr qint64 kNoNumber = std::numeric_limits<qint64>::min();

// The rules of one part of a name, the base name or the extension; a record
// holds one of each. The extension's rule kind is one of Insert, NewText,
// FindReplace, DeleteByPosition, DeleteText and DeletePattern, or in the
// extraction types Extraction for "export with the extension".
struct NamePartRules
{
    EmRuleKind ruleKind = EmRuleKind::None;
    EmPosMode posMode = EmPosMode::None;
    int posIndex = 0; // UTF-16 units
    int posMax = 0;   // upper bound the window gives posIndex
    int count = 0;    // units to delete by position
    QString insertText;
    QString findText; // also the text to delete, or the pattern
    QString newText;  // the new whole text, or the replacement
    TextOptions options;
    QString separator; // of the swap
    EmCaseMode caseMode = EmCaseMode::None;
    ChineseModes chineseMode;
    EmNumPlacement numPlacement = EmNumPlacement::None;
    EmNumType numType = EmNumType::None;
    EmRandomType numRandomType = EmRandomType::None;
    int numDateFormat = 0; // index into DateFormatChoices
    EmNumPos numPos = EmNumPos::None;
    int numWidth = 0;
    int numIndex = 0;
    int numIndexMax = 0;
    qint64 numStart = 0;
    qint64 numStep = 0;
    qint64 numCurrent = 0; // last number handed out, kNoNumber for none
};

// Result of one undone entry.
struct UndoResult
{
    int status = 0;    // 1 restored, 3 failed, 4 no longer listed
    QStringList texts; // status text, then the entry's old full path
    // Cut short by a stop and left as it was found (failed): its item waits for the next undo.
    bool stopped = false;
    // Left because nothing proved it right (failed), the undo going on: its item
    // waits for the next undo.
    bool waits = false;
};

// Rule parameters of one business type.
struct OperParam
{
    virtual ~OperParam() = default;

    // Guards what the workers share; taken through CRecordLock. A standard
    // mutex: the thread checker sees its waits, which it does not for QMutex
    // when Qt itself is not built for it.
    std::mutex mutex;
    EmSaveAsType saveAsType = EmSaveAsType::InPlace;
    QString saveToDir;
    RuleFlags ruleFlags;
    EmRuleType ruleFileType = EmRuleType::ByOrder;
    QMap<EmRuleType, QString> ruleFilePaths;
    QMap<EmRuleType, EmExcelLibType> ruleFileLibTypes;
    QMap<EmRuleType, void *> ruleFileBooks;
    QMap<EmRuleType, QString> ruleFileSheets;
    QMap<EmRuleType, int> ruleFileColumns;
    QMap<EmRuleType, QVector<bool>> ruleFileRows;
    QSet<QString> unmatchedPaths;
    QHash<QString, QPair<int, int>> ruleFileNameIndex;

    NamePartRules name;
    EmDateSource numDateSource = EmDateSource::None; // also used by the extension's date numbers
    NamePartRules ext;

    QDateTime refDateTime;
    TimeAttrs timeAttrFlags;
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

// Holds a record's mutex for its scope.
class CRecordLock
{
public:
    explicit CRecordLock(OperParam &stRec) : m_lock(stRec.mutex) {}
    void unlock() { m_lock.unlock(); }

private:
    std::unique_lock<std::mutex> m_lock;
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
    EmExportFormat exportFormat = EmExportFormat::None;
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
    EmCreateType createType = EmCreateType::None;
    QMap<EmCreateType, QString> createTemplates;
    QMap<EmCreateType, QString> createExtensions;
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
    EmBusinessType businessType = BusinessNone;

    OperParam renameFile;
    OperParam renameDir;
    TimeAttrOperParam fileTimeAttr;
    TimeAttrOperParam dirTimeAttr;
    ExtractOperParam extractFileName;
    ExtractOperParam extractDirName;
    CreateOperParam createFile;

    // The record of a business type, null for None.
    OperParam *param(EmBusinessType emBusinessType);
    // The table of a business type (holding its record), null for None.
    CFileTable *table(EmBusinessType emBusinessType) const;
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
