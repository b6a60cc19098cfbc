/*
 * Draws the cells of the file tables and handles the mouse on the controls in their last column.
 * For each cell, paint() has prepareCell() turn the model's roles and the current record into text
 * and icon, lets the style draw them, and adds hover frame, controls and grid line around that.
 * editorEvent() finds the control under the mouse, stores it in the model for paintControls() to
 * highlight, and signals clicks on delete and open folder. The view, which must be the delegate's
 * parent, supplies the business type that decides which columns and controls a table has.
 */
#include "CQFileTableItemDelegate.h"

#include "CFileTable.h"
#include "CQFileTableView.h"
#include "FileIcons.h"
#include "FileTableCells.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace FileTableCells;
namespace Layout = FileTableLayout;

namespace {

constexpr int kStatusIconSize = 22;
constexpr int kFrameRadius = 4;

struct SourceIcons
{
    QPixmap deleteNormal{QStringLiteral(":/theme_default/imgs/list/ic_delete_normal.png")};
    QPixmap deleteHover{QStringLiteral(":/theme_default/imgs/list/ic_delete_hover.png")};
    QPixmap dragHandle{QStringLiteral(":/theme_default/imgs/list/ic_sortable.png")};
    QPixmap openDirNormal{QStringLiteral(":/theme_default/imgs/list/ic_open_dir-0.png")};
    QPixmap openDirHover{QStringLiteral(":/theme_default/imgs/list/ic_open_dir-1.png")};
};

// Loaded once per process and shared by every table; kept until exit on
// purpose, as a pixmap must not outlive the application object.
const SourceIcons &sourceIcons()
{
    // Built at the first call, which must come after the application object exists, as pixmaps
    // need it.
    static const SourceIcons *s_lpIcons = new SourceIcons;
    return *s_lpIcons;
}

// Scales to device pixels and then marks the result with the ratio, so it is drawn at its logical
// size yet stays sharp. Were kControlSize 20, a ratio of 1.5 would give a pixmap of 30 by 30
// pixels that covers 20 by 20. A null pixmap, from an image that failed to load, is returned as it
// is.
QPixmap scaledIcon(const QPixmap &source, qreal dRatio)
{
    if (source.isNull())
        return source;
    QPixmap pm = source.scaled(qRound(kControlSize * dRatio), qRound(kControlSize * dRatio),
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pm.setDevicePixelRatio(dRatio);
    return pm;
}


// How the run of the table moves its entries (a move or copy goes to the output folder).
EmSaveAsType saveAsType(EmBusinessType nType)
{
    const CFileTable *lpTable = operParamStore().table(nType);
    return isRenameBusiness(nType) && lpTable ? lpTable->record().saveAsType : EmSaveAsType::InPlace;
}

// The folder a row's entry goes to: its own, or the output folder of a move or copy.
QString targetFolder(EmBusinessType nType, const QModelIndex &nameIndex)
{
    if (saveAsType(nType) != EmSaveAsType::InPlace) {
        const CFileTable *lpTable = operParamStore().table(nType);
        return lpTable->jobSettings().foreseenOutputFolder(lpTable->record().saveToDir);
    }
    return QFileInfo(nameIndex.data(Layout::PathRole).toString()).path();
}

// The time the cell of column nColumn (Created or Modified) of a time table's row
// shows: with blOwn, the entry's own time where the next run leaves it, else null there.
QDateTime timeOf(const QModelIndex &rowIndex, int nColumn, bool blOwn)
{
    const auto *lpTimes = dynamic_cast<const TimeAttrOperParam *>(currentOperParam());
    const bool blCreated = nColumn == Layout::Time::Created;
    const EmTimeAttr emAttr = blCreated ? EmTimeAttr::Created : EmTimeAttr::Modified;
    const QModelIndex cell = rowIndex.siblingAtColumn(nColumn);
    return shownTime(cell.data(Layout::TypedTimeRole).toDateTime(), cell.data(Layout::EditStampRole),
                     lpTimes ? (blCreated ? lpTimes->createdEditStamp : lpTimes->modifiedEditStamp) : -1,
                     lpTimes && lpTimes->timeAttrFlags.testFlag(emAttr),
                     lpTimes ? (blCreated ? lpTimes->createdTime : lpTimes->modifiedTime) : QDateTime(),
                     blOwn ? cell.data(Layout::ShownTimeRole).toDateTime() : QDateTime());
}

// How the next run will fail the row of a status cell for the new name its table shows.
QString expectedFailure(EmBusinessType nType, const QModelIndex &statusIndex, CNameLimits &stLimits)
{
    const QModelIndex nameIndex = statusIndex.siblingAtColumn(0);
    const bool blDir = nameIndex.data(Layout::FolderRole).toBool();
    const QString szPath = nameIndex.data(Layout::PathRole).toString();
    if (isRenameBusiness(nType))
        return expectedRenameFailure(nType, saveAsType(nType), szPath,
                                     statusIndex.siblingAtColumn(Layout::Rename::NewName).data().toString(), blDir,
                                     targetFolder(nType, nameIndex), &stLimits,
                                     statusIndex.data(Layout::NextRunRole).toString());
    if (nType == BusinessCreateFile)
        return expectedCreateFailure(nameIndex.data().toString(), blDir, targetFolder(nType, nameIndex), &stLimits,
                                     statusIndex.data(Layout::NextRunRole).toString());
    if (isTimeBusiness(nType)) {
        const QModelIndex createdIndex = statusIndex.siblingAtColumn(Layout::Time::Created);
        return expectedTimeFailure(szPath, timeOf(statusIndex, Layout::Time::Created, false),
                                   createdIndex.data(Layout::ShownTimeRole).toDateTime());
    }
    return QString();
}

bool isEditableColumn(EmBusinessType nType, int nColumn)
{
    if (isRenameBusiness(nType))
        return nColumn == Layout::Rename::NewName;
    return isTimeBusiness(nType) && (nColumn == Layout::Time::Created || nColumn == Layout::Time::Modified);
}

QPoint eventPos(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: case QEvent::MouseMove:
        return static_cast<const QMouseEvent *>(event)->pos();
    case QEvent::HoverEnter: case QEvent::HoverMove: case QEvent::HoverLeave:
        return static_cast<const QHoverEvent *>(event)->pos();
    default:
        // Marks an event without a position; editorEvent() skips its control handling when x is
        // negative.
        return QPoint(-1, -1);
    }
}

} // namespace

CQFileTableItemDelegate::CQFileTableItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_pmNotice(QStringLiteral(":/theme_default/imgs/list/ic_notice.png"))
    , m_pmFinish(QStringLiteral(":/theme_default/imgs/list/ic_finish.png"))
    , m_pmFolder(folderIcon())
{
    // The base constructor has already set the parent, so view() works here. Without a view, the
    // application's ratio serves until paint() meets a device with another one.
    const CQFileTableView *lpView = view();
    m_dRatio = lpView ? lpView->devicePixelRatioF() : qApp->devicePixelRatio();
    reloadIcons(m_dRatio);
}

CQFileTableView *CQFileTableItemDelegate::view() const
{
    return qobject_cast<CQFileTableView *>(parent());
}

EmBusinessType CQFileTableItemDelegate::businessType() const
{
    const CQFileTableView *lpView = view();
    // BusinessNone makes paint() return before it draws anything.
    return lpView ? lpView->mode() : BusinessNone;
}

// Scales from the shared full-size sources each time, not from the current icons, so repeated
// changes of ratio do not blur them.
void CQFileTableItemDelegate::reloadIcons(qreal dRatio) const
{
    const SourceIcons &stSource = sourceIcons();
    m_stIcons = {scaledIcon(stSource.deleteNormal, dRatio), scaledIcon(stSource.deleteHover, dRatio),
                 scaledIcon(stSource.dragHandle, dRatio), scaledIcon(stSource.openDirNormal, dRatio),
                 scaledIcon(stSource.openDirHover, dRatio)};
}

// The order of drawing matters: the hover frame lies beneath the text, the controls go over the
// item, and the grid line comes last so that no background covers it.
void CQFileTableItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    // The device's ratio can change between two paints, for instance when the window moves to
    // another screen, and the control icons are then rebuilt.
    const qreal dRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    if (!qFuzzyCompare(dRatio, m_dRatio)) {
        m_dRatio = dRatio;
        reloadIcons(dRatio);
    }
    const EmBusinessType nType = businessType();
    // A range test on the enum: a table's business type must lie between these two values to be
    // painted.
    if (!index.isValid() || nType < BusinessRenameFile || nType > BusinessCreateFile)
        return;

    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool blDrawItem = prepareCell(painter, opt, index);

    if (isEditableColumn(nType, index.column()) && (option.state & QStyle::State_MouseOver)) {
        const CQFileTableView *lpView = view();
        // A cell with an open editor gets no frame, as the editor already covers it.
        if (!lpView || (!lpView->indexWidget(index) && !lpView->isPersistentEditorOpen(index)))
            paintHoverFrame(painter, option.rect);
    }
    if (blDrawItem) {
        const QWidget *lpWidget = opt.widget;
        QStyle *lpStyle = lpWidget ? lpWidget->style() : QApplication::style();
        lpStyle->drawControl(QStyle::CE_ItemViewItem, &opt, painter, lpWidget);
    }
    if (index.column() == index.model()->columnCount() - 1)
        paintControls(painter, opt, index);

    painter->save();
    const CQFileTableView *lpView = view();
    // Width 0 makes a cosmetic pen: the line stays one device pixel thick at any scale.
    QPen pen(QColor(231, 231, 231), 0, lpView ? lpView->gridStyle() : Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(pen);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

// Changes opt in place from what initStyleOption() put there. Returns false when the cell's
// content has already been painted here, as the match pill is; paint() must then not call the
// style, which would draw the status text over it.
bool CQFileTableItemDelegate::prepareCell(QPainter *painter, QStyleOptionViewItem &opt,
                                          const QModelIndex &index) const
{
    const EmBusinessType nType = businessType();
    const int nColumn = index.column();
    OperParam *lpRecord = currentOperParam();

    // The selection shows only in the drag image: the first row of cells
    // painted after the drag starts.
    const CQFileTableView *lpView = view();
    // In a table of 5 columns, the first 5 cells painted during a drag keep their selected state
    // and later ones lose it. The count is set back to 0 by the first cell painted with no drag
    // going on, ready for the next drag.
    if (lpView && lpView->isDragging() && m_nPaintCount < index.model()->columnCount()) {
        ++m_nPaintCount;
    } else {
        if (!lpView || !lpView->isDragging())
            m_nPaintCount = 0;
        opt.state &= ~QStyle::State_Selected;
    }

    // The width left for text: icons are taken off as they are chosen, the right margin at the
    // end.
    int nAvail = opt.rect.width();
    if (nColumn == 0) {
        opt.features |= QStyleOptionViewItem::HasDecoration;
        opt.icon = QIcon(index.data(Layout::FolderRole).toBool()
                             ? m_pmFolder
                             : fileTypeIcon(QFileInfo(index.data(Layout::PathRole).toString()).suffix()));
        nAvail -= opt.decorationSize.width();
    }

    bool blDrawItem = true;
    if (nColumn == Layout::statusColumn(nType)) {
        // initStyleOption() leaves this flag off for a cell without display data, yet the status
        // text may be made up here; the style gives text its room only with the flag set.
        opt.features |= QStyleOptionViewItem::HasDisplay;
        const StatusCell stCell = statusCell(index.data(Layout::StatusRole).toInt(),
                                             index.data(Layout::RunIdRole).toUInt(),
                                             lpRecord ? lpRecord->runId : 0, nType, opt.text,
                                             expectedFailure(nType, index, m_limits));
        opt.text = stCell.text;
        // Drops an icon that initStyleOption() may have taken from the model, so a status without
        // an icon shows none.
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        if (stCell.icon != EmStatusIcon::None) {
            opt.features |= QStyleOptionViewItem::HasDecoration;
            opt.icon = QIcon(stCell.icon == EmStatusIcon::Finish ? m_pmFinish : m_pmNotice);
            opt.decorationSize = QSize(kStatusIconSize, kStatusIconSize);
            nAvail -= kStatusIconSize;
        }
        const QModelIndex nameIndex = index.siblingAtColumn(0);
        // The pill replaces the status text only while the row's status is pending in a rename
        // table; other rows keep their text and icon.
        if (stCell.pending && isRenameBusiness(nType) && lpRecord && nameIndex.isValid()) {
            const bool blImportSetting = m_fnImportSetting && m_fnImportSetting();
            // Worked out before the lock is taken, and the pill is painted after it is released,
            // so the lock covers just the two reads of the record.
            const QString szKey = matchKey(nameIndex.data().toString());
            bool blPill = false;
            bool blMatched = false;
            {
                // A rule file read on its worker's thread changes the books and
                // the name index meanwhile.
                const CRecordLock locker(*lpRecord);
                blPill = showsMatchPill(*lpRecord, blImportSetting);
                blMatched = blPill && lpRecord->ruleFileNameIndex.contains(szKey);
            }
            if (blPill) {
                paintMatchPill(painter, opt, blMatched);
                blDrawItem = false;
            }
        }
    } else if (isTimeBusiness(nType) && isTimeColumn(nType, nColumn)) {
        // Asks for the entry's own time too, so a time the next run leaves alone still shows.
        opt.text = timeText(timeOf(index, nColumn, true));
    }

    // A text too long for the cell's lines is cut in the middle: a path keeps
    // its end, where folders of one name differ ("…软件(1)"); the cell's tip shows it whole.
    // A narrow cell (the window at its smallest) gives its room at the right
    // to the text before the text shrinks below some eight characters.
    const int nMargin = textMargin(nType, nColumn);
    const int nReadable = 8 * QFontMetrics(opt.font).averageCharWidth();
    // Say textMargin() gives 40, kAlwaysMargin is 10 and eight characters take 56. A width of 100
    // gives up the full 40 and leaves 60; a width of 80 gives up 24 and leaves 56; a width of 60
    // still gives up 10 and leaves 50. The outer qMax() keeps the width at 1 or more.
    nAvail = qMax(1, nAvail - qMax(qMin(nMargin, kAlwaysMargin), qMin(nMargin, nAvail - nReadable)));
    // A cell 54 high with a line spacing of 18 takes 3 lines; one lower than a single line still
    // counts as 1.
    const int nLines = qMax(1, opt.rect.height() / QFontMetrics(opt.font).lineSpacing());
    // The last argument is false for time columns, whose text is not a path or name to be cut in
    // the middle.
    opt.text = fittedText(opt.text, nAvail, nLines, opt.font, !isTimeColumn(nType, nColumn));
    return blDrawItem;
}

// The style does not draw this cell, so its background must be filled here as well, by state:
// selected first, then alternate row, then the plain window colour.
void CQFileTableItemDelegate::paintMatchPill(QPainter *painter, const QStyleOptionViewItem &opt,
                                             bool blMatched) const
{
    const QRect cell = opt.rect;
    QColor background = opt.palette.color(QPalette::Window);
    if (opt.state & QStyle::State_Selected)
        background = QColor(248, 249, 250);
    else if (opt.features & QStyleOptionViewItem::Alternate)
        background = opt.palette.color(QPalette::AlternateBase);
    painter->fillRect(cell, background);

    QFont font(QStringLiteral("Microsoft YaHei UI"));
    font.setPixelSize(13);
    const QColor textColor(blMatched ? "#3B6DDD" : "#F6573F");
    const QColor pillColor(blMatched ? "#E1EBFF" : "#FFEBE8");
    QPainterPath path;
    // The pill has a fixed size and offset and does not follow the cell's height: it spans 15 to
    // 39 below the cell's top. drawText() below takes a baseline, so 32 puts the text's foot 17
    // into the pill's 24.
    path.addRoundedRect(QRectF(cell.x(), cell.y() + 15, 70, 24), 7, 7);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipPath(path);
    painter->fillPath(path, pillColor);
    painter->restore();

    painter->save();
    painter->setFont(font);
    painter->setPen(textColor);
    painter->drawText(QPoint(cell.x() + 9, cell.y() + 32), blMatched ? QStringLiteral("匹配成功") : QStringLiteral("匹配失败"));
    painter->restore();
}

void CQFileTableItemDelegate::paintHoverFrame(QPainter *painter, const QRect &cell) const
{
    // Two pixels narrower, from 6 below the top to 8 above the bottom.
    const QRect frame(cell.x(), cell.y() + 6, cell.width() - 2, cell.height() - 14);
    QPainterPath path;
    path.addRoundedRect(frame, kFrameRadius, kFrameRadius);
    painter->save();
    painter->setClipPath(path);
    painter->setPen(Qt::NoPen);
    painter->fillRect(frame, QColor("#F2F3F5"));
    painter->restore();
    // The outline is drawn after the clip is gone; the clip along the same path would cut off the
    // outer half of the line.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(221, 221, 221, 178), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawPath(path);
    painter->restore();
}

void CQFileTableItemDelegate::paintControls(QPainter *painter, const QStyleOptionViewItem &opt,
                                            const QModelIndex &index) const
{
    const bool blHovered = opt.state & QStyle::State_MouseOver;
    // The role keeps its last value after the mouse has left the cell, so it is read only while
    // the mouse is over it; otherwise a control would stay highlighted.
    const int nHovered = blHovered ? index.data(Layout::HoveredControlRole).toInt() : ControlNone;
    painter->save();
    // Takes its rectangles from the same business type and cell rectangle that editorEvent() hands
    // to controlAt(); change one without the other and clicks may miss the drawn icons.
    for (const ControlRect &stControl : operationControls(businessType(), opt.rect)) {
        const bool blHot = stControl.control == nHovered;
        switch (stControl.control) {
        case ControlDelete:
            painter->drawPixmap(stControl.rect, blHot ? m_stIcons.deleteHover : m_stIcons.deleteNormal);
            break;
        case ControlDragHandle:
            painter->drawPixmap(stControl.rect, m_stIcons.dragHandle);
            break;
        case ControlOpenDir:
            painter->drawPixmap(stControl.rect, blHot ? m_stIcons.openDirHover : m_stIcons.openDirNormal);
            break;
        default:
            break;
        }
    }
    painter->restore();
}

// A cell may be narrower than its editor needs to show what it edits (a
// time's date and clock go on two lines in a cell, on one in the editor):
// the editor then reaches over the cells beside it while it is open, within
// the view, rather than scrolling part of its text out of sight.
void CQFileTableItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                   const QModelIndex &) const
{
    QRect stRect = option.rect;
    const int nNeed = editor->minimumSizeHint().width();
    if (nNeed > stRect.width()) {
        stRect.setWidth(nNeed);
        const int nViewWidth = editor->parentWidget() ? editor->parentWidget()->width() : stRect.right() + 1;
        // The right edge is fitted first and the left one last, so an editor wider than the view
        // starts at its left edge. A cell at 300, 80 wide, whose editor needs 160 in a view 400
        // wide, would end at 459; it is moved to end at 399 and so starts at 240.
        if (stRect.right() >= nViewWidth)
            stRect.moveRight(nViewWidth - 1);
        if (stRect.left() < 0)
            stRect.moveLeft(0);
    }
    editor->setGeometry(stRect);
}

// Runs for the mouse events the view passes on for a cell. The cursor goes back to the arrow
// first, so a shape set over a control does not linger on the cells beside it.
bool CQFileTableItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                          const QStyleOptionViewItem &option, const QModelIndex &index)
{
    CQFileTableView *lpView = view();
    if (lpView)
        lpView->setCursor(Qt::ArrowCursor);
    const QPoint pos = eventPos(event);
    if (model && index.isValid() && index.column() == model->columnCount() - 1 && pos.x() >= 0) {
        const EmControl emControl = controlAt(businessType(), option.rect, pos);
        if (lpView && emControl != ControlNone)
            lpView->setCursor(emControl == ControlDragHandle ? Qt::SizeAllCursor : Qt::PointingHandCursor);
        // Written for ControlNone too, which clears the highlight and the tip once the mouse is in
        // the cell but off its controls.
        model->setData(index, controlToolTip(emControl), Qt::ToolTipRole);
        model->setData(index, int(emControl), Layout::HoveredControlRole);
        // The whole viewport is repainted, so a control highlighted in the row the mouse came from
        // is redrawn as well.
        if (lpView)
            lpView->viewport()->update();
        // Acts on the press, not the release, and for the left button only. The drag handle emits
        // nothing here. The row sent is that of the index the view passed in, so a receiver must
        // read it against the view's own model.
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            if (emControl == ControlDelete)
                emit deleteRequest(index.row());
            else if (emControl == ControlOpenDir)
                emit openDirRequest(index.row());
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
