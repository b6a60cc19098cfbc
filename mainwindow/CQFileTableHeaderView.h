#pragma once

#include <QHeaderView>

class QFontMetrics;

// Where a header section's text and sort icon go.
struct HeaderSectionLayout
{
    QString text; // elided to fit
    QRect textRect;
    QRect iconRect; // null without a sort icon
};
// The text starts 10 pixels in and leaves room for the sort icon, drawn 3
// pixels right of the text.
HeaderSectionLayout headerSectionLayout(const QRect &section, const QString &szText, const QFontMetrics &fm,
                                        const QSize &iconSize, bool blSortIcon, Qt::TextElideMode emElide);

// Horizontal header of a file table: clickable sections that know which one
// the mouse is over.
class CQFileTableHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    CQFileTableHeaderView(Qt::Orientation emOrientation, QWidget *parent = nullptr);

    // Logical index of the section under the mouse, -1 for none.
    int hoverSection() const { return m_nHoverSection; }
    // Whether the section shows the sort icon: it is the sorted section and the
    // rows still stand in that order.
    bool showsSortIcon(int logicalIndex) const;

protected:
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    int m_nHoverSection = -1;
};
