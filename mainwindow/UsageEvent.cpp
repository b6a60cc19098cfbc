/*
 * Builds the JSON of a usage event from the settings of a finished run. The business type and the
 * setting type are first turned into a few conditions, and these decide which keys carry a value
 * and which are null. Codes become texts through small lookup tables. The envelope function wraps
 * a finished event and does not look inside it.
 */
#include "UsageEvent.h"

#include <QJsonArray>

namespace {
// Texts of a code by value; a value not listed gives an empty text.
QString textOf(int nCode, std::initializer_list<std::pair<int, const char *>> stTable)
{
    // The first match wins, and an unlisted code falls through to the empty text, which callers
    // insert as is or turn into null with textOrNull().
    for (const auto &entry : stTable) {
        if (entry.first == nCode)
            return QString::fromLatin1(entry.second);
    }
    return QString();
}

// Null when the text is empty.
QJsonValue textOrNull(const QString &strText)
{
    return strText.isEmpty() ? QJsonValue() : QJsonValue(strText);
}

// The event has its own numbering, so the values are mapped one by one instead of passing on the
// enum's code. A mode not listed, such as None, gives 0.
int caseCode(EmCaseMode emMode)
{
    switch (emMode) {
    case EmCaseMode::WordsUpper: return 5;
    case EmCaseMode::FirstUpper: return 1;
    case EmCaseMode::FirstLower: return 2;
    case EmCaseMode::AllLower: return 4;
    case EmCaseMode::AllUpper: return 3;
    default: return 0;
    }
}
}

QString usageModuleKey(EmBusinessType emBusinessType)
{
    return textOf(codeOf(emBusinessType), {{1, "file_rename"}, {2, "folders_rename"}, {3, "file_attribute"},
                                  {4, "folder_attribute"}, {5, "file_name_extraction"},
                                  {6, "folder_name_extraction"}, {7, "batch_generate folders"}});
}

QJsonObject usageParameterEvent(const CUsageEventInputs &in)
{
    const EmBusinessType nType = in.businessType;
    const int nMethod = in.settingTypeId;
    const bool blRenaming = isRenameBusiness(nType);
    const bool blCreating = nType == BusinessCreateFile;
    // Numbering is reported for renames by method 1 or 2 and for creations by method 1, so a
    // creation with method 2 gives null for all three number keys.
    const bool blNumbering = (blRenaming && (nMethod == 1 || nMethod == 2)) || (blCreating && nMethod == 1);
    const bool blDeleteRule = blRenaming && nMethod == 4;
    // Method 5, import, is the one rename method whose extension keys are null.
    const bool blExtension = blRenaming && nMethod != 5;
    // A default QJsonValue is Null, not Undefined. insert() would remove the key for Undefined, so
    // this is what keeps the set of keys constant.
    const QJsonValue null;

    QJsonObject stEvent;
    stEvent.insert(QStringLiteral("event_type"), QStringLiteral("parameter"));
    stEvent.insert(QStringLiteral("function_module"), usageModuleKey(nType));
    stEvent.insert(QStringLiteral("file_number"), in.files);
    stEvent.insert(QStringLiteral("result"), QJsonObject{{QStringLiteral("success"), in.succeeded},
                                                         {QStringLiteral("fail"), in.failed}});
    // For a rename with no setting type checked this reports -1, not null.
    stEvent.insert(QStringLiteral("name_method"), blRenaming ? QJsonValue(nMethod) : null);
    stEvent.insert(QStringLiteral("name_modification"), blRenaming ? QJsonValue(1) : null);
    stEvent.insert(QStringLiteral("toggle_case"), blRenaming ? QJsonValue(caseCode(in.caseMode)) : null);
    // Reported for every business type, as 1 or null and never 0.
    stEvent.insert(QStringLiteral("auto_name"), in.autoRename ? QJsonValue(1) : null);
    stEvent.insert(QStringLiteral("number_status"),
                   blNumbering ? QJsonValue(in.ruleFlags.testFlag(EmRuleFlag::NameNumbering) ? 1 : 0) : null);
    // When numbering applies but the position is not in the table, the value is an empty text, not
    // null; number_type behaves the same way.
    stEvent.insert(QStringLiteral("number_site"),
                   blNumbering ? QJsonValue(textOf(codeOf(in.numPos), {{1, "start"}, {2, "end"}, {3, "custom"}})) : null);
    stEvent.insert(QStringLiteral("number_type"),
                   blNumbering ? QJsonValue(textOf(codeOf(in.numType), {{1, "number"}, {2, "letter"}})) : null);
    stEvent.insert(QStringLiteral("suffix_modification"),
                   blExtension ? QJsonValue(in.ruleFlags.testFlag(EmRuleFlag::ExtRule) ? 1 : 0) : null);
    // Only codes 2 and 4 have a text. Another kind leaves change_suffix null even when
    // suffix_modification is 1.
    const QString strSuffix = textOf(codeOf(in.extRuleKind), {{2, "custom"}, {4, "replace"}});
    stEvent.insert(QStringLiteral("change_suffix"), blExtension ? textOrNull(strSuffix) : null);
    // Looked up by the index of the delete type, which starts at 0, unlike the code tables here.
    // The default index -1 gives an empty text.
    const QString strDeleteType = textOf(in.deleteTypeIndex, {{0, "english"}, {1, "chinese"}, {2, "numbers"},
                                                              {3, "characters"}, {4, "appoint"}});
    stEvent.insert(QStringLiteral("delete_type"), blDeleteRule ? QJsonValue(strDeleteType) : null);
    // Depends on the flags alone, not on the business type, so flags set during a rename would be
    // reported too. Both flags give two entries, creation first; none gives null instead of an
    // empty array.
    QJsonArray stTimes;
    if (in.timeFlags.testFlag(EmTimeAttr::Created))
        stTimes.append(QStringLiteral("creation_time"));
    if (in.timeFlags.testFlag(EmTimeAttr::Modified))
        stTimes.append(QStringLiteral("modification_time"));
    stEvent.insert(QStringLiteral("time_attribute"), stTimes.isEmpty() ? null : QJsonValue(stTimes));
    const bool blExtracting = nType == BusinessExtractFile || nType == BusinessExtractDir;
    // Other business types pass an empty text, so they and an unlisted format both end up as null.
    stEvent.insert(QStringLiteral("export_format"),
                   textOrNull(blExtracting ? textOf(codeOf(in.exportFormat), {{2, "docx"}, {3, "xlsx"}, {6, "txt"}}) : QString()));
    stEvent.insert(QStringLiteral("creation_method"),
                   blCreating ? QJsonValue(textOf(nMethod, {{1, "custom"}, {2, "insert"}, {3, "replace"}, {4, "delete"}, {5, "import"}})) : null);
    // Goes through textOrNull() below, so an unlisted type is null, whereas creation_method above
    // keeps an empty text for an unlisted method.
    const QString strCreateType = blCreating ? textOf(codeOf(in.createType), {{1, "folder"}, {2, "word"}, {3, "excel"}, {4, "ppt"},
                                                                            {5, "pdf"}, {6, "txt"}, {7, "other"}})
                                             : QString();
    stEvent.insert(QStringLiteral("creation_type"), textOrNull(strCreateType));
    return stEvent;
}

QJsonObject usageEnvelope(const QJsonObject &stEvent)
{
    // Only ext_data varies; the other three values are fixed.
    return QJsonObject{{QStringLiteral("window"), QStringLiteral("MainWnd")},
                       {QStringLiteral("type"), QStringLiteral("process")},
                       {QStringLiteral("button"), QStringLiteral("button")},
                       {QStringLiteral("ext_data"), stEvent}};
}
