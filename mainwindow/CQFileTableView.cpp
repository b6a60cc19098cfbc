#include "CQFileTableView.h"

#include "CQFileTableHeaderView.h"
#include "FileTableRowMove.h"

#include <QDragEnterEvent>
#include <QDropEvent>

CQFileTableView::CQFileTableView(QWidget *parent)
    : QTableView(parent)
    , m_lpHeader(new CQFileTableHeaderView(Qt::Horizontal, this))
{
    setHorizontalHeader(m_lpHeader);
    connect(m_lpHeader, &QHeaderView::sectionResized, this,
            [this](int nLogicalIndex, int, int nNewSize) { m_stColumnWidths[nLogicalIndex] = nNewSize; });
}

void CQFileTableView::leaveEvent(QEvent *event)
{
    emit cursorLeaved();
    QTableView::leaveEvent(event);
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
    moveRowBySwaps(*model(), m_nDragRow, m_nDropRow);
    // Neither passed on nor accepted: the drag ends without a drop action, so
    // the drag code removes no rows.
    emit dragFinished(m_nDragRow, m_nDropRow);
}

void CQFileTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Only reported: the view neither scrolls to the row nor starts an editor.
    emit currentChange(current.row(), previous.row());
}
