#include "CQFileTableView.h"

#include "CQFileTableHeaderView.h"
#include "FileTableRowMove.h"
#include "FileTableWidths.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QScrollBar>

CQFileTableView::CQFileTableView(QWidget *parent)
    : QTableView(parent)
    , m_lpHeader(new CQFileTableHeaderView(Qt::Horizontal, this))
{
    setHorizontalHeader(m_lpHeader);
    connect(m_lpHeader, &QHeaderView::sectionResized, this, [this](int nLogicalIndex, int, int nNewSize) {
        if (!isStretchedColumn(nLogicalIndex))
            m_stColumnWidths[nLogicalIndex] = nNewSize;
    });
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

void CQFileTableView::layOutColumns()
{
    if (m_nFitWidth <= 0) {
        int nWidth = width();
        if (verticalScrollBar()->isVisible())
            nWidth -= verticalScrollBar()->width();
        // Laid out once per reset, at the size of the first paint: later
        // resizes of the window leave the columns alone while they fit.
        m_nFitWidth = nWidth;
        setDefaultWidths(nWidth);
    }
    if (restoreWidths) {
        const QMap<int, int> stWidths = m_stColumnWidths;
        for (auto it = stWidths.cbegin(); it != stWidths.cend(); ++it)
            if (!isStretchedColumn(it.key()))
                setColumnWidth(it.key(), it.value());
        restoreWidths = false;
    }
    giveBackStretchedWidth();
}

// Qt keeps a stretched last column at least as wide as it was last set (or
// its default), even where the view is narrower: shrink it by the overflow,
// and it fills the view again without a scroll bar. Where that is not enough
// and the view has narrowed (a smaller window, the screen's own size), the
// other columns shrink in proportion, so that every column, the controls
// included, stays in view. A column the user widens past the view keeps its
// width: the scroll bar is then the user's choice.
void CQFileTableView::giveBackStretchedWidth()
{
    const int nCount = m_lpHeader->count();
    const int nLast = m_lpHeader->logicalIndex(nCount - 1);
    const int nView = viewport()->width();
    const bool blNarrowed = m_nLastViewWidth < 0 || nView < m_nLastViewWidth;
    m_nLastViewWidth = nView;
    const int nOverflow = m_lpHeader->length() - nView;
    if (nLast < 0 || !m_lpHeader->stretchLastSection() || nOverflow <= 0)
        return;
    const int nNeed = m_emMode == BusinessNone ? m_lpHeader->minimumSectionSize()
                                                : FileTableWidths::operationWidth(m_emMode);
    const int nSize = m_lpHeader->sectionSize(nLast);
    const int nShrunk = qMax(qMin(nNeed, nSize), nSize - nOverflow);
    if (nShrunk < nSize)
        m_lpHeader->resizeSection(nLast, nShrunk);
    if (m_lpHeader->length() <= nView || !blNarrowed)
        return;
    QVector<int> stWidths;
    for (int v = 0; v < nCount - 1; ++v)
        stWidths << m_lpHeader->sectionSize(m_lpHeader->logicalIndex(v));
    const QVector<int> stFitted = FileTableWidths::fitted(stWidths, nView, nNeed);
    for (int v = 0; v < stFitted.size(); ++v)
        if (stFitted[v] != stWidths[v])
            m_lpHeader->resizeSection(m_lpHeader->logicalIndex(v), stFitted[v]);
    m_lpHeader->resizeSection(nLast, qMax(nNeed, nView - m_lpHeader->sectionPosition(nLast)));
}

void CQFileTableView::setDefaultWidths(int nFitWidth)
{
    m_nLastViewWidth = -1;
    const QVector<int> stWidths = FileTableWidths::defaultWidths(m_emMode, nFitWidth);
    for (int c = 0; c < stWidths.size(); ++c)
        if (!isStretchedColumn(c))
            setColumnWidth(c, stWidths[c]);
    // A width equal to the section's old one sends no resize: remember it here.
    for (int c = 0; c < stWidths.size(); ++c)
        if (!isStretchedColumn(c))
            m_stColumnWidths[c] = columnWidth(c);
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
