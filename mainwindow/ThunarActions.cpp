/*
 * Edits Thunar's custom-action file as text, using an XML reader only to find where each action
 * starts and ends. The merge cuts out the spans whose ids belong to the program, copies everything
 * between them unchanged, and inserts freshly written actions before the closing tag. The result
 * is then parsed again and its ids compared with the expected order before it is returned. Nothing
 * is written to disk here; the caller gets the new text or none.
 */
#include "ThunarActions.h"

#include <QXmlStreamReader>

namespace {

const char kIdPrefix[] = "velmo-";

// Where one <action> element lies in the file's text: from the white space
// before it to its end tag.
struct CActionSpan
{
    int nBegin = 0;
    int nEnd = 0;
    QString szId;
};

struct CActionList
{
    QList<CActionSpan> stActions;
    // The initial -1 also tells that no closing root tag was met.
    int nListEnd = -1; // where the white space before </actions> begins
};

// The actions of a well-formed <actions> list with their places; none for
// anything else.
std::optional<CActionList> readActionList(const QString &szFile)
{
    CActionList stList;
    QXmlStreamReader stXml(szFile);
    int nTokenBegin = 0;     // where the token just read began
    int nSpaceBegin = -1;    // where the white space before it began, -1 for none
    int nDepth = 0;
    bool blRootSeen = false;
    CActionSpan stCurrent;
    while (!stXml.atEnd()) {
        // The offset before readNext() is the start of the token about to be read, and the offset
        // after it is its end.
        const int nBefore = int(stXml.characterOffset());
        const QXmlStreamReader::TokenType emType = stXml.readNext();
        nTokenBegin = nBefore;
        if (emType == QXmlStreamReader::Characters && stXml.isWhitespace()) {
            nSpaceBegin = nBefore;
            continue;
        }
        // White space counts only when it directly precedes the token. A comment between the two
        // resets it, so the comment stays outside the action's span and survives a removal.
        const int nLeading = nSpaceBegin >= 0 ? nSpaceBegin : nTokenBegin;
        nSpaceBegin = -1;
        if (emType == QXmlStreamReader::StartElement) {
            ++nDepth;
            if (nDepth == 1) {
                if (blRootSeen || stXml.name() != QLatin1String("actions"))
                    return std::nullopt;
                blRootSeen = true;
            } else if (nDepth == 2 && stXml.name() == QLatin1String("action")) {
                stCurrent = CActionSpan();
                stCurrent.nBegin = nLeading;
            } else if (nDepth == 3 && stXml.name() == QLatin1String("unique-id")) {
                // readElementText() also consumes the end tag, so the loop never sees it and the
                // depth must be lowered here. Without that, the enclosing </action> would be met
                // at depth 3 and its span lost.
                stCurrent.szId = stXml.readElementText().trimmed();
                --nDepth;
            }
        } else if (emType == QXmlStreamReader::EndElement) {
            if (nDepth == 2 && stXml.name() == QLatin1String("action")) {
                stCurrent.nEnd = int(stXml.characterOffset());
                stList.stActions << stCurrent;
            } else if (nDepth == 1) {
                // For "<actions>\n</actions>" this is 9, the index of the line break, so new
                // actions go in ahead of it.
                stList.nListEnd = nLeading;
            }
            --nDepth;
        }
    }
    // Parse errors also end the loop, so a truncated file is told from a complete one only here.
    if (stXml.hasError() || !blRootSeen || stList.nListEnd < 0)
        return std::nullopt;
    return stList;
}

bool isOwnId(const QString &szId)
{
    // Compares with the full command list, not the commands being added, so an action left from an
    // earlier setting is found too. An id with the prefix but an unknown number counts as the
    // user's.
    for (const CContextMenuCommand &stCommand : contextMenuCommands()) {
        if (szId == thunarActionId(stCommand.nCommand))
            return true;
    }
    return false;
}

QString escaped(const QString &szText)
{
    return szText.toHtmlEscaped();
}

// One action as Thunar writes them, in the program's own submenu; shown for
// any selection of files and folders.
QString actionText(const CContextMenuCommand &stCommand, const QString &szStarter)
{
    // Quoted for the shell first and escaped for XML when inserted below; the reader undoes them
    // in reverse. arg() applies only to the literal on its right, so a "%1" in the starter's path
    // is not replaced. It leaves %F alone, which Thunar replaces with the selected paths.
    const QString szCommand = shellQuoted(szStarter) + QStringLiteral(" --no-wait %1 %F").arg(stCommand.nCommand);
    // Starts with the line break that readActionList() counts into the span, so removing the
    // action later takes it away too and no blank lines build up.
    QString szText = QStringLiteral("\n<action>\n");
    szText += QStringLiteral("\t<icon>com.tolvane.velmo</icon>\n");
    szText += QStringLiteral("\t<name>%1</name>\n").arg(escaped(stCommand.szLabel));
    szText += QStringLiteral("\t<submenu>Velmo文件批量重命名</submenu>\n");
    szText += QStringLiteral("\t<unique-id>%1</unique-id>\n").arg(thunarActionId(stCommand.nCommand));
    szText += QStringLiteral("\t<command>%1</command>\n").arg(escaped(szCommand));
    szText += QStringLiteral("\t<description>%1</description>\n").arg(escaped(stCommand.szLabel));
    szText += QStringLiteral("\t<range>*</range>\n\t<patterns>*</patterns>\n");
    szText += QStringLiteral("\t<directories/>\n\t<audio-files/>\n\t<image-files/>\n\t<other-files/>\n"
                             "\t<text-files/>\n\t<video-files/>\n");
    szText += QStringLiteral("</action>");
    return szText;
}

} // namespace

QString thunarActionId(int nCommand)
{
    return QLatin1String(kIdPrefix) + QString::number(nCommand);
}

std::optional<QString> mergeThunarActions(const QString &szFile, const QList<CContextMenuCommand> &stCommands,
                                          const QString &szStarter)
{
    // A file of white space alone is replaced by this skeleton, as it has no root element to
    // parse.
    const QString szSource = szFile.trimmed().isEmpty()
        ? QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n")
        : szFile;
    const std::optional<CActionList> stList = readActionList(szSource);
    if (!stList)
        return std::nullopt;
    QString szMerged;
    int nAt = 0;
    for (const CActionSpan &stAction : stList->stActions) {
        if (!isOwnId(stAction.szId))
            continue;
        // nAt is the end of the last removed span, so this copies the text kept between two
        // removals, user actions included.
        szMerged += szSource.mid(nAt, stAction.nBegin - nAt);
        nAt = stAction.nEnd;
    }
    szMerged += szSource.mid(nAt, stList->nListEnd - nAt);
    for (const CContextMenuCommand &stCommand : stCommands)
        szMerged += actionText(stCommand, szStarter);
    // For "<actions></actions>" the closing tag would otherwise share a line with the last
    // </action>. With no commands nothing is added, so a plain removal only cuts.
    if (!stCommands.isEmpty() && !szSource.midRef(stList->nListEnd).startsWith(QLatin1Char('\n')))
        szMerged += QLatin1Char('\n');
    szMerged += szSource.mid(stList->nListEnd);
    // What is written must read back as the user's actions and then the program's.
    QStringList stWanted;
    for (const CActionSpan &stAction : stList->stActions) {
        if (!isOwnId(stAction.szId))
            stWanted << stAction.szId;
    }
    for (const CContextMenuCommand &stCommand : stCommands)
        stWanted << thunarActionId(stCommand.nCommand);
    // The parse is checked separately because thunarActionIds() gives an empty list for unreadable
    // text, which would equal stWanted when no action is expected.
    if (!readActionList(szMerged) || thunarActionIds(szMerged) != stWanted)
        return std::nullopt;
    return szMerged;
}

QStringList thunarActionIds(const QString &szFile)
{
    // An unreadable file and a list without actions both give an empty result.
    QStringList stIds;
    if (const std::optional<CActionList> stList = readActionList(szFile)) {
        for (const CActionSpan &stAction : stList->stActions)
            stIds << stAction.szId;
    }
    return stIds;
}
