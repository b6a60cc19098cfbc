#pragma once

#include "RuleCodes.h"

#include <QMap>
#include <QTableView>

class CQFileTableHeaderView;

// Table of one business type's file list. It installs its own header,
// remembers the widths its columns were given, and moves a row within itself
// by drag and drop; drags from elsewhere pass on to the parent widgets.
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
    // Lays out the business type's default widths again at the next paint.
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
    void setDefaultWidths(int nFitWidth);
    bool isStretchedColumn(int nLogicalIndex) const;
    void giveBackStretchedWidth();

    CQFileTableHeaderView *m_lpHeader = nullptr;
    EmBusinessType m_emMode = BusinessNone;
    bool m_blDragging = false;
    int m_nDragRow = -1;
    int m_nDropRow = -1;
    int m_nFitWidth = -1; // width the defaults were laid out for, -1 for none yet
    int m_nLastViewWidth = -1; // viewport width at the last paint, -1 after a new layout
    QMap<int, int> m_stColumnWidths;
};
