#include "CQFileTableView.h"

#include "CQFileTableHeaderView.h"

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
    int nDropRow = rowAt(event->pos().y());
    if (nDropRow < 0)
        nDropRow = model()->rowCount() - 1;
    m_nDropRow = nDropRow;
    moveDraggedRow(nDropRow);
    // Neither passed on nor accepted: the drag ends without a drop action, so
    // the drag code removes no rows.
    emit dragFinished(m_nDragRow, m_nDropRow);
}

void CQFileTableView::moveDraggedRow(int nDropRow)
{
    if (m_nDragRow < 0 || nDropRow < 0)
        return;
    for (int i = m_nDragRow; i < nDropRow; ++i)
        swapRows(i, i + 1);
    for (int i = m_nDragRow; i > nDropRow; --i)
        swapRows(i, i - 1);
}

void CQFileTableView::swapRows(int nRow, int nOther)
{
    QAbstractItemModel *lpModel = model();
    for (int c = 0; c < lpModel->columnCount(); ++c) {
        const QModelIndex stA = lpModel->index(nRow, c);
        const QModelIndex stB = lpModel->index(nOther, c);
        const QMap<int, QVariant> stDataA = lpModel->itemData(stA);
        lpModel->setItemData(stA, lpModel->itemData(stB));
        lpModel->setItemData(stB, stDataA);
    }
}

void CQFileTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Only reported: the view neither scrolls to the row nor starts an editor.
    emit currentChange(current.row(), previous.row());
}
