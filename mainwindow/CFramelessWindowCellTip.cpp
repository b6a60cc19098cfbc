#include "CFramelessWindow.h"

#include "CQFileTableView.h"
#include "CellToolTip.h"
#include "FileTableCells.h"
#include "myToolTips.h"

#include <QCursor>
#include <QScreen>
#include <QTimer>

// The full text of a file-table cell that does not fit its column, shown while
// the cursor rests on it and renewed every timeout of the hover timer.

void CFramelessWindow::showCellToolTip()
{
    CQFileTableView *lpView = currentFileView();
    CQFileRowStore *lpModel = currentFileModel();
    CQFileTableSortFilterProxyModel *lpProxy = currentProxyModel();
    if (!lpView || !lpModel || !lpProxy)
        return;
    const QPoint stCursor = QCursor::pos();
    const QModelIndex stAt = lpView->indexAt(lpView->viewport()->mapFromGlobal(stCursor));
    // The cursor has left the cell: the timer keeps running.
    if (stAt != lpView->indexAt(lpView->viewport()->mapFromGlobal(hoverCellPos)))
        return;
    const int nRow = lpProxy->mapToSource(stAt).row();
    if (!lpModel->hasCell(nRow, stAt.column()))
        return;
    const QString szText = lpModel->text(nRow, stAt.column());
    const QFontMetrics stMetrics(lpView->font());
    // Whenever the cell cannot show the text on one line: with the room the
    // cell keeps beside it, as the table's delegate leaves it (the name's icon too).
    constexpr int kNameIcon = 46;
    int nNeed = stMetrics.horizontalAdvance(szText) + FileTableCells::textMargin(lpView->mode(), stAt.column());
    if (stAt.column() == 0)
        nNeed += kNameIcon;
    if (nNeed <= lpView->columnWidth(stAt.column())) {
        if (cellToolTipPopup->isVisible())
            cellToolTipPopup->close();
        cellToolTipTimer->stop();
        return;
    }
    if (illegalNameTip->isVisible())
        illegalNameTip->hide();
    const CCellToolTipText stText = wrapCellToolTipText(szText, stMetrics);
    cellToolTipPopup->setText(stText.szText);
    const QScreen *lpScreen = cellToolTipPopup->screen();
    cellToolTipPopup->setGeometry(cellToolTipGeometry(stCursor, lpScreen ? lpScreen->geometry().width() : 0,
                                                      stText.nLines, stAt.row() < hoverRow,
                                                      lpView->rowHeight(stAt.row())));
    cellToolTipPopup->show();
}
