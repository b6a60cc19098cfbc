#pragma once

#include <QColor>
#include <QIcon>
#include <QItemDelegate>
#include <QPointer>

class QAbstractItemModel;
class QComboBox;

// Draws the rows of a combo box popup: hover and selection shapes, the check icon
// of the current row, the item icon, elided text and separator rows.
class CQComboBoxItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    enum Position {
        NonePosition = -1,
        LeftPosition = 0,
        RightPosition = 1,
    };
    Q_FLAG(Position)

    CQComboBoxItemDelegate(QObject *parent, QComboBox *lpCombo);

    static bool isSeparator(const QModelIndex &index);
    static void setSeparator(QAbstractItemModel *lpModel, const QModelIndex &index);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Decisions of the row painting, kept apart so they read (and test) on their own.
    // Fill of a hovered or current row; invalid when the painter's brush stays.
    QColor rowFillColor(bool blCurrent, bool blHovered) const;
    // Text colour; invalid when the view's pen stays.
    QColor rowTextColor(bool blCurrent, bool blHovered, bool blEnabled) const;
    QRect checkedIconRect(const QRect &stRow) const;

    int itemBorderWidth = 1;
    QColor itemBorderColor;
    double itemBorderRadius = 0.0;
    int itemHeight = -1;
    QColor selectionBackgroudColor;
    QColor hoverBackgroudColor;
    QColor selectionColor;
    QColor hoverColor;
    Position checkedIconPosition = RightPosition;
    QIcon checkedIcon;
    Qt::TextElideMode itemTextElideMode = Qt::ElideNone;
    Qt::Alignment itemTextAlignment = Qt::AlignLeft;
    int itemContentLeftPadding = 0;
    int itemContentRightPadding = 0;
    QColor separatorColor = QColor("#000000");
    int separatorWidth = 0;
    int separatorHeight = 0;
    int separatorOccupyHeight = 1;
    bool isSpecial = false;

private:
    void paintSeparator(QPainter *painter, const QStyleOptionViewItem &option) const;
    QRect centredRect(const QRect &stRow, int nLeft, const QSize &stSize) const;

    QPointer<QComboBox> m_lpCombo;
};
