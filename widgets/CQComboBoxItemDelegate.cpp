/*
 * Paints the rows of a combo box's list and gives their sizes. A row marked as separator takes its
 * own short path; any other row is built up in layers: panel and checked icon, special icon, item
 * icon, text. The row's content comes from the combo box by row number, not from the index, so the
 * delegate fits only a view of that combo's own items. QItemDelegate's painting is not called, so
 * what it would add, such as a focus frame, does not appear.
 */
#include "CQComboBoxItemDelegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QPainterPath>
#include <QStandardItemModel>

namespace {
const char *const kSeparatorText = "separator";
const int kIconInset = 8;
const int kIconTextGap = 6;
const int kSpecialIconSize = 9;
}

CQComboBoxItemDelegate::CQComboBoxItemDelegate(QObject *parent, QComboBox *lpCombo)
    : QItemDelegate(parent)
    , m_lpCombo(lpCombo)
{
    // The colours start from the combo's palette as it is now; a later palette change does not
    // reach them.
    const QPalette palette = lpCombo ? lpCombo->palette() : QPalette();
    itemBorderColor = palette.color(QPalette::Text);
    selectionBackgroudColor = palette.color(QPalette::Highlight);
    selectionColor = palette.color(QPalette::HighlightedText);
}

bool CQComboBoxItemDelegate::isSeparator(const QModelIndex &index)
{
    // Qt marks the rows of QComboBox::insertSeparator with the same text and role, so those count
    // as separators as well.
    return index.data(Qt::AccessibleDescriptionRole).toString() == QLatin1String(kSeparatorText);
}

void CQComboBoxItemDelegate::setSeparator(QAbstractItemModel *lpModel, const QModelIndex &index)
{
    lpModel->setData(index, QString::fromLatin1(kSeparatorText), Qt::AccessibleDescriptionRole);
    // Item flags can be set from outside only on a standard item model; with another model the row
    // gets the mark but stays as selectable as the model says.
    if (auto *lpStandard = qobject_cast<QStandardItemModel *>(lpModel)) {
        if (QStandardItem *lpItem = lpStandard->itemFromIndex(index))
            lpItem->setFlags(lpItem->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    }
}

QColor CQComboBoxItemDelegate::rowFillColor(bool blCurrent, bool blHovered) const
{
    QColor fill;
    if (selectionBackgroudColor.isValid())
        fill = selectionBackgroudColor;
    // The current row keeps the selection colour under the mouse. A hovered row without a valid
    // hover colour gets the selection colour too. An invalid result tells paint to leave the brush
    // alone.
    if (blHovered && hoverBackgroudColor.isValid() && !blCurrent)
        fill = hoverBackgroudColor;
    return fill;
}

QColor CQComboBoxItemDelegate::rowTextColor(bool blCurrent, bool blHovered, bool blEnabled) const
{
    QColor pen;
    if (blCurrent && selectionColor.isValid())
        pen = selectionColor;
    else if (blHovered)
        pen = hoverColor.isValid() ? hoverColor : selectionColor;
    // Disabled comes last because it overrides the current and hovered colours. A plain enabled
    // row returns an invalid colour, and paint then keeps the painter's pen.
    if (!blEnabled)
        pen = QColor("#7F7F7F");
    return pen;
}

QRect CQComboBoxItemDelegate::centredRect(const QRect &stRow, int nLeft, const QSize &stSize) const
{
    // A 16 high icon in a row 30 high at y 60 starts at 60 + (30 - 16) / 2 = 67.
    return QRect(nLeft, stRow.y() + (stRow.height() - stSize.height()) / 2, stSize.width(), stSize.height());
}

QRect CQComboBoxItemDelegate::checkedIconRect(const QRect &stRow) const
{
    const QSize size = m_lpCombo ? m_lpCombo->iconSize() : QSize();
    int nLeft = 0;
    if (checkedIconPosition == LeftPosition)
        nLeft = stRow.x() + kIconInset;
    else if (checkedIconPosition == RightPosition)
        nLeft = stRow.x() + stRow.width() - size.width() - kIconInset;
    return centredRect(stRow, nLeft, size);
}

void CQComboBoxItemDelegate::paintSeparator(QPainter *painter, const QStyleOptionViewItem &option) const
{
    QRect rect = option.rect;
    // The line spans the visible list, which may be wider than the row's own rectangle.
    if (auto *lpView = qobject_cast<const QAbstractItemView *>(option.widget))
        rect.setWidth(lpView->viewport()->width());
    // Both sizes must be set for the custom line; if either is 0, the combo's style draws the
    // separator.
    if (separatorWidth != 0 && separatorHeight != 0) {
        painter->save();
        painter->setPen(QPen(separatorColor, separatorHeight));
        const int y = rect.top() + rect.height() / 2;
        // separatorWidth is where the line ends, not its length.
        painter->drawLine(rect.left(), y, separatorWidth, y);
        painter->restore();
    } else if (m_lpCombo) {
        // State_Horizontal stays unset, as in a vertical tool bar, whose separators run across.
        QStyleOption separator;
        separator.rect = rect;
        m_lpCombo->style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &separator, painter, m_lpCombo);
    }
}

void CQComboBoxItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &stOption,
                                   const QModelIndex &index) const
{
    const QStyleOptionViewItem option(stOption);
    if (isSeparator(index)) {
        paintSeparator(painter, option);
        return;
    }
    if (!m_lpCombo)
        return;

    const int nRow = index.row();
    // Current means the combo's chosen item, not the row the view has selected while the list is
    // open.
    const bool blCurrent = nRow == m_lpCombo->currentIndex();
    const bool blHovered = option.state & QStyle::State_MouseOver;
    const bool blEnabled = option.state & QStyle::State_Enabled;
    const QRect row = option.rect;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);

    if (blHovered || blCurrent) {
        // The inner save confines the clip, pen and brush set below to this layer; otherwise the
        // rounded clip would also cut the icons and text drawn later.
        painter->save();
        // A disabled row gets no panel, but its checked icon is still drawn.
        if (blEnabled) {
            if (itemBorderWidth != 0)
                painter->setPen(QPen(itemBorderColor, itemBorderWidth, Qt::SolidLine));
            else
                painter->setPen(Qt::NoPen);
            QPainterPath path;
            path.addRoundedRect(QRectF(row), itemBorderRadius, itemBorderRadius);
            // The pen straddles the outline and the clip cuts its outer half, so a border of width
            // 2 shows about 1 pixel.
            painter->setClipPath(path);
            const QColor fill = rowFillColor(blCurrent, blHovered);
            if (fill.isValid())
                painter->setBrush(fill);
            painter->drawPath(path);
        }
        if (blCurrent && !checkedIcon.isNull()) {
            checkedIcon.paint(painter, checkedIconRect(row), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
        }
        painter->restore();
    }

    // Only the last row carries the special icon.
    if (isSpecial && nRow + 1 == m_lpCombo->count()) {
        const QIcon special(QStringLiteral(":/theme_local/imgs/preview_describe_icon.png"));
        if (!special.isNull()) {
            const QSize size(kSpecialIconSize, kSpecialIconSize);
            special.paint(painter, centredRect(row, row.x() + row.width() - kSpecialIconSize - kIconInset, size),
                          Qt::AlignCenter, QIcon::Normal, QIcon::Off);
        }
    }

    // Stays invalid when the item has no icon, which the text layout below relies on.
    QRect iconRect;
    const QIcon itemIcon = m_lpCombo->itemIcon(nRow);
    if (!itemIcon.isNull()) {
        iconRect = centredRect(row, row.x() + itemContentLeftPadding, m_lpCombo->iconSize());
        itemIcon.paint(painter, iconRect, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }

    const QString szText = m_lpCombo->itemText(nRow);
    if (!szText.isEmpty()) {
        painter->save();
        QRect textRect = row;
        textRect.setLeft(itemContentLeftPadding);
        // setLeft keeps the right edge, so the width shrinks. With a row 200 wide at x 0, paddings
        // of 10 and a 16 wide icon, the text starts at 10 + 16 + 6 = 32 and is 168 - 10 = 158
        // wide.
        if (iconRect.isValid())
            textRect.setLeft(iconRect.left() + iconRect.width() + kIconTextGap);
        textRect.setWidth(textRect.width() - itemContentRightPadding);
        const QColor pen = rowTextColor(blCurrent, blHovered, blEnabled);
        if (pen.isValid())
            painter->setPen(pen);
        // Elided only after both paddings are taken off, so the shortened text fits the rectangle
        // it is drawn in.
        const QString szElided = painter->fontMetrics().elidedText(szText, itemTextElideMode, textRect.width());
        painter->drawText(textRect, int(itemTextAlignment), szElided);
        painter->restore();
    }
    painter->restore();
}

QSize CQComboBoxItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (isSeparator(index))
        return QSize(separatorOccupyHeight, separatorOccupyHeight);
    QSize size = QItemDelegate::sizeHint(option, index);
    // -1 keeps the height QItemDelegate works out; the width follows the content either way.
    if (itemHeight != -1)
        size.setHeight(itemHeight);
    return size;
}
