/*
 * Works out what the file table's cells show and where a row's controls lie, in free functions
 * that keep no state between calls. The expected-failure functions judge a row before it runs and
 * return a reason or an empty string, the form statusCell takes; it shows that reason only while
 * the row is pending. Long text goes through wrapText, which fittedText repeats on ever shorter
 * versions until the cell's lines hold it. Hit testing in controlAt uses the same rectangles
 * operationControls lays out, so the two cannot drift apart.
 */
#include "FileTableCells.h"

#include "ClashNames.h"
#include "FileTableLayout.h"
#include "FileTimes.h"
#include "NameLimits.h"
#include "OperatorTexts.h"
#include "OperParamStore.h"
#include "RecordAccess.h"
#include "WinError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QTextLayout>

namespace FileTableCells {

namespace {
// The status texts are the delegate's, translated in its context.
struct StatusTr
{
    Q_DECLARE_TR_FUNCTIONS(CQFileTableItemDelegate)
};
}

// A status counts only for the run that wrote it: a row that succeeded in run 3 is pending again
// once the current run is 4, without its stored status being reset.
bool isPending(int nStatus, quint32 nRunId, quint32 nCurrentRunId)
{
    return nRunId != nCurrentRunId || nStatus == FileTableLayout::StatusPending;
}

StatusCell statusCell(int nStatus, quint32 nRunId, quint32 nCurrentRunId, EmBusinessType emBusinessType,
                      const QString &szOwnText, const QString &szExpectedFailure)
{
    using namespace FileTableLayout;
    StatusCell stCell;
    const bool blPending = isPending(nStatus, nRunId, nCurrentRunId);
    // An expected failure replaces the pending text but never a finished result, and such a row is
    // not flagged as pending.
    if (blPending && !szExpectedFailure.isEmpty()) {
        stCell.text = szExpectedFailure;
        stCell.icon = EmStatusIcon::Notice;
    } else if (blPending) {
        stCell.text = StatusTr::tr("Pending");
        stCell.pending = true;
    } else if (nStatus == StatusSuccess) {
        stCell.icon = EmStatusIcon::Finish;
        // A copy's row says where the copy went.
        if (isRenameBusiness(emBusinessType))
            stCell.text = szOwnText.isEmpty() ? StatusTr::tr("Rename succeeded") : szOwnText;
        else if (isTimeBusiness(emBusinessType))
            stCell.text = StatusTr::tr("Modify succeeded");
        else
            stCell.text = szOwnText;
    } else {
        // Failure and any other status land here; both show the row's own text, but only a failure
        // gets the notice icon.
        stCell.text = szOwnText;
        if (nStatus == StatusFailure)
            stCell.icon = EmStatusIcon::Notice;
    }
    return stCell;
}

QString expectedNameFailure(EmBusinessType emBusinessType, const QString &szOldName, const QString &szNewName,
                            bool blDir, const QString &szFolder, CNameLimits *lpLimits)
{
    // An empty cell holds no name yet (the rules never give an empty one).
    if ((!isRenameBusiness(emBusinessType) && emBusinessType != BusinessCreateFile) || szNewName.isEmpty())
        return QString();
    // Used when the caller passes no limits. It lives for this call only, so a caller that wants
    // one object used over many rows must pass its own.
    CNameLimits stOwnLimits;
    return nameRefusalText(
        newNameRefusal(lpLimits ? *lpLimits : stOwnLimits, szFolder, szOldName, szNewName, blDir));
}

QString expectedRenameFailure(EmBusinessType emBusinessType, EmSaveAsType emMode, const QString &szPath,
                              const QString &szNewName, bool blDir, const QString &szFolder, CNameLimits *lpLimits,
                              const QString &szAtTarget)
{
    // Tested first: a row whose target is its own path is not renamed, so neither a refused name
    // nor szAtTarget may mark it as failing.
    if (staysInPlace(emMode, szPath, joinFolder(szFolder, szNewName)))
        return QString();
    const QString szRefused =
        expectedNameFailure(emBusinessType, QFileInfo(szPath).fileName(), szNewName, blDir, szFolder, lpLimits);
    // A refusal of the name itself outranks whatever szAtTarget reports about the target.
    return szRefused.isEmpty() ? szAtTarget : szRefused;
}

QString expectedCreateFailure(const QString &szNewName, bool blDir, const QString &szFolder, CNameLimits *lpLimits,
                              const QString &szAtTarget)
{
    // The old name is empty because a created entry has none; the name's refusal again comes
    // before szAtTarget.
    const QString szRefused = expectedNameFailure(BusinessCreateFile, QString(), szNewName, blDir, szFolder, lpLimits);
    return szRefused.isEmpty() ? szAtTarget : szRefused;
}

QString expectedTimeFailure(const QString &szPath, const QDateTime &dtCreation, const QDateTime &dtPresentCreation)
{
    // Path length is judged first, so an overlong path is reported even when no creation time is
    // to be set. An invalid dtCreation skips the second test.
    if (!pathFits(szPath))
        return pathTooLongText();
    // The run asks before it writes any time of the row, as this does.
    if (dtCreation.isValid() && !creationTimeSettable(dtPresentCreation, dtCreation))
        return operatorErrorText(WinError::NotSupported, TextSetTime);
    return QString();
}

// Picks the typed time, then the rule's, then the file's own. A typed time holds only while its
// stamp is current: stamp 5 wins at nCurrentStamp 5, but at 6 the rule's or the file's time shows
// again.
QDateTime shownTime(const QDateTime &typedTime, const QVariant &typedStamp, int nCurrentStamp,
                    bool blRuleSetsTime, const QDateTime &ruleTime, const QDateTime &fileTime)
{
    bool blOk = false;
    const uint nStamp = typedStamp.toUInt(&blOk);
    // A missing or non-numeric stamp leaves blOk false. The sign test must precede the cast, as -1
    // would become 4294967295 and could equal a stamp of that value.
    if (blOk && nCurrentStamp >= 0 && nStamp == uint(nCurrentStamp))
        return typedTime;
    return blRuleSetsTime ? ruleTime : fileTime;
}

QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) : QString();
}

bool isTimeColumn(EmBusinessType emBusinessType, int nColumn)
{
    using namespace FileTableLayout;
    // Column numbers mean different things in each table, so the business type is settled first;
    // rename and creation tables have no time column.
    if (isTimeBusiness(emBusinessType))
        return nColumn == Time::Created || nColumn == Time::Modified;
    if (emBusinessType == BusinessExtractFile || emBusinessType == BusinessExtractDir)
        return nColumn == Extract::Created || nColumn == Extract::Modified;
    return false;
}

// Breaks the text as Qt's layout would at this width and joins the pieces with line separators, so
// n lines hold n - 1 separators; fittedText counts on that.
QString wrapText(const QString &szText, int nWidth, const QFont &font, bool blAnywhere)
{
    if (szText.isEmpty())
        return szText;
    QTextLayout layout(szText, font);
    QTextOption option;
    option.setWrapMode(blAnywhere ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList stLines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the line's start and length are read, since it decides
        // which characters the line takes. At least 1 keeps a zero or negative width usable.
        line.setLineWidth(qMax(1, nWidth));
        stLines << szText.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return stLines.join(QChar(QChar::LineSeparator));
}

QString fittedText(const QString &szText, int nWidth, int nLines, const QFont &font, bool blAnywhere)
{
    const QChar cBreak(QChar::LineSeparator);
    const QString szWrapped = wrapText(szText, nWidth, font, blAnywhere);
    // Fewer separators than nLines means the text fits: three lines hold two. With nLines below 1
    // there is no limit and the whole wrapped text is returned.
    if (nLines < 1 || szWrapped.count(cBreak) < nLines)
        return szWrapped;
    // The most of both ends that the cell's lines hold: the text cut in the
    // middle to the room of all its lines, then a little less each time until
    // it wraps into them (lines broken anywhere leave part of a character
    // unused at their ends).
    const QFontMetrics metrics(font);
    // At least 1, so the loop below always ends. With an average character width of 8, a width of
    // 100 and 3 lines, it tries 300, 296, 292 and so on.
    const int nStep = qMax(1, metrics.averageCharWidth() / 2);
    for (int nRoom = nLines * qMax(1, nWidth); nRoom > 0; nRoom -= nStep) {
        const QString szFitted = wrapText(metrics.elidedText(szText, Qt::ElideMiddle, nRoom), nWidth, font, blAnywhere);
        if (szFitted.count(cBreak) < nLines)
            return szFitted;
    }
    // Reached when no room tried would fit: the text is cut to a single line's width and only its
    // first line is kept.
    return wrapText(metrics.elidedText(szText, Qt::ElideMiddle, nWidth), nWidth, font, blAnywhere).section(cBreak, 0, 0);
}

int textMargin(EmBusinessType emBusinessType, int nColumn)
{
    constexpr int kRightRoom = 24;
    constexpr int kAlways = kAlwaysMargin;
    // Extra room goes to column 0 in every table, to the new name and location when renaming, and
    // to column 1 in tables that are neither rename nor time.
    const bool blRoom = nColumn == 0
                        || (isRenameBusiness(emBusinessType)
                                ? nColumn == FileTableLayout::Rename::NewName || nColumn == FileTableLayout::Rename::Location
                                : !isTimeBusiness(emBusinessType) && nColumn == 1);
    return (blRoom ? kRightRoom : 0) + kAlways;
}

QString matchKey(const QString &szFileName)
{
    // Only the last extension is cut: "a.tar.gz" gives "a.tar", while ".profile" gives an empty
    // key.
    const int nDot = szFileName.lastIndexOf(QLatin1Char('.'));
    return nDot < 0 ? szFileName : szFileName.left(nDot);
}

// The list's order is the order on screen: squares side by side from the cell's left edge, centred
// in its height. They are not clipped, so a narrow cell can be overrun. Other business types get
// no controls.
QVector<ControlRect> operationControls(EmBusinessType emBusinessType, const QRect &cell)
{
    QVector<EmControl> stControls;
    switch (emBusinessType) {
    case BusinessRenameFile: case BusinessRenameDir:
        stControls = {ControlDelete, ControlDragHandle, ControlOpenDir};
        break;
    case BusinessFileTime: case BusinessDirTime:
        stControls = {ControlDelete, ControlOpenDir};
        break;
    case BusinessExtractFile: case BusinessExtractDir:
        // These rows are reordered by dragging: the second control is the handle.
        stControls = {ControlDelete, ControlDragHandle};
        break;
    case BusinessCreateFile:
        stControls = {ControlDelete};
        break;
    default:
        break;
    }
    QVector<ControlRect> stRects;
    const int nTop = cell.y() + (cell.height() - kControlSize) / 2;
    for (int i = 0; i < stControls.size(); ++i)
        stRects.append({stControls[i], QRect(cell.x() + i * kControlSize, nTop, kControlSize, kControlSize)});
    return stRects;
}

EmControl controlAt(EmBusinessType emBusinessType, const QRect &cell, const QPoint &pos)
{
    // The squares touch without overlapping, so at most one holds the point.
    for (const ControlRect &stRect : operationControls(emBusinessType, cell))
        if (stRect.rect.contains(pos))
            return stRect.control;
    return ControlNone;
}

QString controlToolTip(EmControl emControl)
{
    switch (emControl) {
    case ControlDelete: return QStringLiteral("删除");
    case ControlDragHandle: return QStringLiteral("手动拖拽排序");
    case ControlOpenDir: return QStringLiteral("打开上级路径");
    default: return QString();
    }
}

// Needs the import setting, the by-match rule type and a by-match book together; where that book
// is absent, value() yields a default that counts as false.
bool showsMatchPill(const OperParam &record, bool blImportSetting)
{
    // The by-match book is the one the name index was read from.
    return blImportSetting && record.ruleFileType == EmRuleType::ByMatch
           && record.ruleFileBooks.value(EmRuleType::ByMatch);
}

} // namespace FileTableCells
