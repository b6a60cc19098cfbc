#pragma once

#include <QHeaderView>

// Horizontal header of a file table: clickable sections that know which one
// the mouse is over.
class CQFileTableHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    CQFileTableHeaderView(Qt::Orientation emOrientation, QWidget *parent = nullptr);

    // Logical index of the section under the mouse, -1 for none.
    int hoverSection() const { return m_nHoverSection; }

protected:
    bool event(QEvent *event) override;

private:
    int m_nHoverSection = -1;
};
