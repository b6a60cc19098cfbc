/*
 * Turns what the last read of a rule file left into the picture, lines and list flag of a status
 * block, taking the first problem that applies in the order unopened workbook, empty sheet,
 * content problems, and then adding the row limit on top.
 */
#include "RuleFileStatus.h"

#include "RuleFile.h"

namespace {
const char kOpenErrorPicture[] = ":/theme_default/imgs/index/icon_rule_error_open.png";
const char kEmptyPicture[] = ":/theme_default/imgs/index/icon_rule_error_empty.png";
const char kContentPicture[] = ":/theme_default/imgs/index/icon_rule_error_content.png";
}

bool ruleFileStatusShown(const CRuleFileStatusInputs &stIn)
{
    return !stIn.workbookOpen || stIn.rowsRead == 0 || stIn.errorsListed || stIn.unmatched > 0 ||
           stIn.rowsRead > kRuleFileMaxRows;
}

CRuleFileStatus ruleFileStatus(const CRuleFileStatusInputs &stIn)
{
    CRuleFileStatus st;
    st.shown = ruleFileStatusShown(stIn);
    if (!st.shown)
        return st;
    const int m = stIn.ruleType == 1 ? stIn.unmatched : 0;
    if (!stIn.workbookOpen) {
        st.picture = QString::fromLatin1(kOpenErrorPicture);
        st.firstLine = QStringLiteral("导入失败，请重试");
    } else if (stIn.rowsRead == 0) {
        st.picture = QString::fromLatin1(kEmptyPicture);
        st.firstLine = QStringLiteral("表格内容为空，请检查表格是否有误");
    } else if (stIn.errorsListed || m > 0) {
        st.picture = QString::fromLatin1(kContentPicture);
        st.listShown = stIn.errorsListed;
        if (stIn.ruleType == 0) {
            st.firstLine = QStringLiteral("导入完成，请检查表格内容以下问题");
        } else if (m == 0) {
            st.firstLine = QStringLiteral("匹配完成，请检查表格内容以下问题");
        } else if (!stIn.errorsListed) {
            st.firstLine = QStringLiteral("匹配完成，%1个文件名匹配失败！").arg(m);
        } else {
            // With rule type 1, 3 unmatched names and listed errors, the count 3 fills the first
            // line and the second line leads over to the list.
            st.firstLine = QStringLiteral("%1个文件名匹配失败！").arg(m);
            st.secondLine = QStringLiteral("且表格内容存在以下问题");
        }
    }
    if (stIn.rowsRead > kRuleFileMaxRows) {
        const QString szLimit = QStringLiteral("最多支持12580888行数据，请分次导入");
        if (st.firstLine.isEmpty()) {
            st.picture = QString::fromLatin1(kContentPicture);
            st.firstLine = szLimit;
        } else {
            // Overwrites a second line set above: with unmatched names, listed errors and too many
            // rows, the first line keeps the count, the limit takes the second, and the list still
            // shows.
            st.secondLine = szLimit;
        }
    }
    return st;
}
