#pragma once

#include "RuleCodes.h"

#include <QMap>
#include <QTableView>

class CQFileTableHeaderView;

// Table of one business type's file list. It installs its own header,
// remembers the widths its columns were given (apart those the user set),
// fits them to the view as it narrows and grows, and moves a row within
// itself by drag and drop; drags from elsewhere pass on to the parent widgets.
class CQFileTableView : public QTableView
{
    Q_OBJECT

public:
    explicit CQFileTableView(QWidget *parent = nullptr);

    // The business type 1..7, 0 until the window sets it.
    EmBusinessType mode() const { return m_emMode; }
    void setMode(EmBusinessType emMode) { m_emMode = emMode; }
    bool isDragging() const { return m_blDragging; }
    CQFileTableHeaderView *fileHeader() const { return m_lpHeader; }
    // Last width of each logical column the header gave it.
    const QMap<int, int> &columnWidths() const { return m_stColumnWidths; }
    // Widths set from outside the view's own layout (the user's drags), by
    // logical column: they win over the designed widths.
    const QMap<int, int> &userWidths() const { return m_stUserWidths; }
    // The column the user sized last, -1 for none: it gives way last.
    int heldColumn() const { return m_nHeldColumn; }
    // The width a time cell needs to show a date and a clock whole (each on its
    // line where a row holds two), in the view's font and style
    // (FileTableWidths::designedWidths).
    int timeColumnWidth() const;
    // Lays out the business type's default widths again at the next paint,
    // forgetting the user's widths.
    void resetColumnWidths() { m_nFitWidth = -1; }

    // Set after the model was set again (which resets the sections): the next
    // paint gives the columns back the widths they had.
    bool restoreWidths = false;

signals:
    void currentChange(int nCurrentRow, int nPreviousRow);
    void cursorLeaved();
    void dragFinished(int iDragRow, int iDropRow);

protected:
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void layOutColumns();
    void fitColumns(int nWidth);
    void userSized(int nLogicalIndex, int nNewSize);
    int fitWidth() const;
    void setOwnWidths(const QVector<int> &stWidths);
    bool isStretchedColumn(int nLogicalIndex) const;
    void giveBackStretchedWidth(bool blRefit);

    CQFileTableHeaderView *m_lpHeader = nullptr;
    EmBusinessType m_emMode = BusinessNone;
    bool m_blDragging = false;
    int m_nDragRow = -1;
    int m_nDropRow = -1;
    int m_nFitWidth = -1; // width the columns were last fitted to, -1 for a new layout
    bool m_blLayingOut = false; // the view itself is setting widths
    QMap<int, int> m_stColumnWidths;
    QMap<int, int> m_stUserWidths;
    int m_nHeldColumn = -1;
};
