#include "CQFileTableView.h"

#include "CQFileTableHeaderView.h"
#include "FileTableCells.h"
#include "FileTableLayout.h"
#include "FileTableRowMove.h"
#include "FileTableWidths.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionViewItem>

CQFileTableView::CQFileTableView(QWidget *parent)
    : QTableView(parent)
    , m_lpHeader(new CQFileTableHeaderView(Qt::Horizontal, this))
{
    setHorizontalHeader(m_lpHeader);
    connect(m_lpHeader, &QHeaderView::sectionResized, this, [this](int nLogicalIndex, int, int nNewSize) {
        if (isStretchedColumn(nLogicalIndex))
            return;
        m_stColumnWidths[nLogicalIndex] = nNewSize;
        // A width the view did not set itself is the user's: it wins over the design.
        if (!m_blLayingOut)
            userSized(nLogicalIndex, nNewSize);
    });
}

// The other columns give way to the one the user sizes, as the window's width
// does when it narrows: the operation column keeps its room and no scroll bar
// comes. Where even the others at their minimum leave too little, the column
// stops there, and that is the width it keeps.
void CQFileTableView::userSized(int nLogicalIndex, int nNewSize)
{
    m_stUserWidths[nLogicalIndex] = nNewSize;
    m_nHeldColumn = nLogicalIndex;
    if (m_emMode == BusinessNone || m_nFitWidth <= 0)
        return;
    // The view's own width is settled while the user drags: fitted to it exactly.
    setOwnWidths(FileTableWidths::widthsFor(m_emMode, viewport()->width(), m_stUserWidths, m_nHeldColumn,
                                            timeColumnWidth()));
    m_stUserWidths[nLogicalIndex] = columnWidth(nLogicalIndex);
    giveBackStretchedWidth(false);
}

int CQFileTableView::timeColumnWidth() const
{
    // Any date and clock, in the widest digit the font has.
    const QFontMetrics stMetrics(font());
    QChar cWidest = QLatin1Char('0');
    for (char c = '1'; c <= '9'; ++c)
        if (stMetrics.horizontalAdvance(QLatin1Char(c)) > stMetrics.horizontalAdvance(cWidest))
            cWidest = QLatin1Char(c);
    const QString szDate = QStringLiteral("0000/00/00").replace(QLatin1Char('0'), cWidest);
    const QString szClock = QStringLiteral("00:00:00").replace(QLatin1Char('0'), cWidest);
    // The delegate gives a cell as many lines as its height holds: on two, the
    // date goes over the clock; on one (a large font on a dense screen), both
    // go on the one line.
    const int nLines = verticalHeader()->defaultSectionSize() / stMetrics.lineSpacing();
    const int nText = nLines >= 2 ? qMax(stMetrics.horizontalAdvance(szDate), stMetrics.horizontalAdvance(szClock))
                                  : stMetrics.horizontalAdvance(szDate + QLatin1Char(' ') + szClock);
    // What the style keeps beside a cell's text (its item padding, and the
    // margin it draws the text within), read on a cell of the rows' height
    // with a text too long for it: the style's text rectangle is then all the
    // room the cell gives a text, not the text's own extent.
    QStyleOptionViewItem stCell;
    stCell.initFrom(this);
    stCell.font = font();
    stCell.rect = QRect(0, 0, 1000, verticalHeader()->defaultSectionSize());
    stCell.features = QStyleOptionViewItem::HasDisplay;
    stCell.text = QString(stCell.rect.width(), QLatin1Char('W'));
    stCell.widget = this;
    const int nMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &stCell, this) + 1;
    const int nBeside =
        stCell.rect.width() - style()->subElementRect(QStyle::SE_ItemViewItemText, &stCell, this).width() + 2 * nMargin;
    // The delegate breaks the lines within the cell less its own margin; a
    // pixel more for the text's fractional advance.
    int nOwn = 0;
    for (int c = 0; c < FileTableLayout::columnCount(m_emMode); ++c)
        if (FileTableCells::isTimeColumn(m_emMode, c))
            nOwn = qMax(nOwn, FileTableCells::textMargin(m_emMode, c));
    return nText + qMax(nBeside, nOwn) + 1;
}

void CQFileTableView::leaveEvent(QEvent *event)
{
    emit cursorLeaved();
    QTableView::leaveEvent(event);
}

void CQFileTableView::paintEvent(QPaintEvent *event)
{
    layOutColumns();
    QTableView::paintEvent(event);
}

int CQFileTableView::fitWidth() const
{
    int nWidth = width();
    if (verticalScrollBar()->isVisible())
        nWidth -= verticalScrollBar()->width();
    return nWidth;
}

// The columns are fitted again whenever the width changes, whichever way: a
// table that narrows shrinks them so that every column shows, one that grows
// gives them back their designed widths, or the widths the user dragged.
void CQFileTableView::layOutColumns()
{
    if (m_nFitWidth <= 0) {
        m_stUserWidths.clear();
        m_nHeldColumn = -1;
    }
    if (restoreWidths) {
        const QMap<int, int> stWidths = m_stColumnWidths;
        m_blLayingOut = true;
        for (auto it = stWidths.cbegin(); it != stWidths.cend(); ++it)
            if (!isStretchedColumn(it.key()))
                setColumnWidth(it.key(), it.value());
        m_blLayingOut = false;
        restoreWidths = false;
    }
    const int nWidth = fitWidth();
    const bool blRefit = nWidth != m_nFitWidth && m_emMode != BusinessNone;
    if (blRefit)
        fitColumns(nWidth);
    giveBackStretchedWidth(blRefit);
}

void CQFileTableView::fitColumns(int nWidth)
{
    m_nFitWidth = nWidth;
    setOwnWidths(FileTableWidths::widthsFor(m_emMode, nWidth, m_stUserWidths, m_nHeldColumn, timeColumnWidth()));
}

void CQFileTableView::setOwnWidths(const QVector<int> &stWidths)
{
    m_blLayingOut = true;
    for (int c = 0; c < stWidths.size(); ++c)
        if (!isStretchedColumn(c))
            setColumnWidth(c, stWidths[c]);
    m_blLayingOut = false;
    // A width equal to the section's old one sends no resize: remember it here.
    for (int c = 0; c < stWidths.size(); ++c)
        if (!isStretchedColumn(c))
            m_stColumnWidths[c] = columnWidth(c);
}

// Qt keeps a stretched last column at least as wide as it was last set (or
// its default), even where the view is narrower: shrink it by the overflow,
// and it fills the view again without a scroll bar. Where that is not enough
// just after a fit (a frame takes a few pixels), the other columns shrink in
// proportion to the viewport.
void CQFileTableView::giveBackStretchedWidth(bool blRefit)
{
    const int nCount = m_lpHeader->count();
    const int nLast = m_lpHeader->logicalIndex(nCount - 1);
    const int nView = viewport()->width();
    const int nOverflow = m_lpHeader->length() - nView;
    if (nLast < 0 || !m_lpHeader->stretchLastSection() || nOverflow <= 0)
        return;
    const int nNeed = m_emMode == BusinessNone ? m_lpHeader->minimumSectionSize()
                                                : FileTableWidths::operationWidth(m_emMode);
    const int nSize = m_lpHeader->sectionSize(nLast);
    const int nShrunk = qMax(qMin(nNeed, nSize), nSize - nOverflow);
    if (nShrunk < nSize)
        m_lpHeader->resizeSection(nLast, nShrunk);
    if (m_lpHeader->length() <= nView || !blRefit)
        return;
    QVector<int> stWidths;
    for (int v = 0; v < nCount - 1; ++v)
        stWidths << m_lpHeader->sectionSize(m_lpHeader->logicalIndex(v));
    const QVector<int> stFitted = FileTableWidths::fitted(stWidths, nView, nNeed);
    m_blLayingOut = true;
    for (int v = 0; v < stFitted.size(); ++v)
        if (stFitted[v] != stWidths[v])
            m_lpHeader->resizeSection(m_lpHeader->logicalIndex(v), stFitted[v]);
    m_blLayingOut = false;
    m_lpHeader->resizeSection(nLast, qMax(nNeed, nView - m_lpHeader->sectionPosition(nLast)));
}

// The last column fills what the others leave: a width set on it or kept for it
// would outlast the view's size and show a scroll bar while everything fits.
bool CQFileTableView::isStretchedColumn(int nLogicalIndex) const
{
    return m_lpHeader->stretchLastSection() && m_lpHeader->count() > 0
        && m_lpHeader->visualIndex(nLogicalIndex) == m_lpHeader->count() - 1;
}

void CQFileTableView::startDrag(Qt::DropActions supportedActions)
{
    m_blDragging = true;
    QTableView::startDrag(supportedActions);
    m_blDragging = false;
}

void CQFileTableView::dragEnterEvent(QDragEnterEvent *event)
{
    // Files from outside go on to the window, which adds them.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const QModelIndexList stRows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    m_nDragRow = stRows.isEmpty() ? -1 : stRows.first().row();
    m_nDropRow = m_nDragRow;
}

void CQFileTableView::dropEvent(QDropEvent *event)
{
    if (!model())
        return;
    m_nDropRow = dropTargetRow(rowAt(event->pos().y()), model()->rowCount());
    moveFileTableRow(*model(), m_nDragRow, m_nDropRow);
    // The proxy reorders without a model signal; the dragged entry stays selected.
    if (m_nDragRow >= 0 && m_nDropRow >= 0 && selectionModel())
        selectionModel()->select(model()->index(m_nDropRow, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    viewport()->update();
    // Neither passed on nor accepted: the drag ends without a drop action, so
    // the drag code removes no rows.
    emit dragFinished(m_nDragRow, m_nDropRow);
}

void CQFileTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Only reported: the view neither scrolls to the row nor starts an editor.
    emit currentChange(current.row(), previous.row());
}
