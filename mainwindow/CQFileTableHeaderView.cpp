/*
 * Paints a file table's header in its own style and keeps track of the section under the mouse.
 * Hover events update the section index, and moves, leaves and clicks ask the parent widget to
 * repaint. paintSection() first asks showsSortIcon() whether the arrow applies, then has
 * headerSectionLayout() place text and icon, and draws what it got back. The layout function works
 * from its arguments alone, without a widget or painter.
 */
#include "CQFileTableHeaderView.h"

#include "CQFileTableSortFilterProxyModel.h"

#include <QHoverEvent>
#include <QIcon>
#include <QPainter>

HeaderSectionLayout headerSectionLayout(const QRect &section, const QString &szText, const QFontMetrics &fm,
                                        const QSize &iconSize, bool blSortIcon, Qt::TextElideMode emElide)
{
    constexpr int kLeftMargin = 10;
    constexpr int kIconGap = 3;
    HeaderSectionLayout stLayout;
    const QRect bounds = fm.boundingRect(szText);
    // With a sort icon 16 wide, a section 120 wide leaves 120 - 10 - 16 = 94 for the text. A text
    // 40 wide then gets 42, and its icon starts at 10 + 42 + 3 = 55 from the section's left edge.
    // A section narrower than margin and icon gives 0, not a negative width.
    const int nAvailable = qMax(0, section.width() - kLeftMargin - (blSortIcon ? iconSize.width() : 0));
    // The ink may be narrower than the advance: a text that fits must not be elided.
    const int nTextWidth = qMin(qMax(bounds.width(), fm.horizontalAdvance(szText)) + 2, nAvailable);
    stLayout.textRect = QRect(section.x() + kLeftMargin, section.y() + (section.height() - bounds.height()) / 2,
                              nTextWidth, bounds.height());
    stLayout.text = emElide == Qt::ElideNone ? szText : fm.elidedText(szText, emElide, nTextWidth);
    if (blSortIcon)
        stLayout.iconRect = QRect(stLayout.textRect.x() + nTextWidth + kIconGap,
                                  section.y() + (section.height() - iconSize.height()) / 2, iconSize.width(),
                                  iconSize.height());
    return stLayout;
}

CQFileTableHeaderView::CQFileTableHeaderView(Qt::Orientation emOrientation, QWidget *parent)
    : QHeaderView(emOrientation, parent)
{
    // A QHeaderView created directly is not clickable by default, and without this it would not
    // emit sectionClicked().
    setSectionsClickable(true);
}

bool CQFileTableHeaderView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Leave:
        m_nHoverSection = -1;
        break;
    case QEvent::HoverEnter:
        // logicalIndexAt() gives -1 where no section lies, which is also the value for no hover.
        m_nHoverSection = logicalIndexAt(static_cast<QHoverEvent *>(event)->pos());
        break;
    case QEvent::HoverLeave:
        m_nHoverSection = -1;
        if (parentWidget())
            parentWidget()->update();
        break;
    case QEvent::HoverMove:
        m_nHoverSection = logicalIndexAt(static_cast<QHoverEvent *>(event)->pos());
        if (parentWidget())
            parentWidget()->update();
        break;
    default:
        break;
    }
    return QHeaderView::event(event);
}

void CQFileTableHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    QHeaderView::mouseReleaseEvent(event);
    // The table repaints after a click on its header.
    if (parentWidget())
        parentWidget()->update();
}

bool CQFileTableHeaderView::showsSortIcon(int logicalIndex) const
{
    if (!isSortIndicatorShown() || sortIndicatorSection() != logicalIndex)
        return false;
    // The sort indicator stays on its section even when the rows have since left that order, so
    // the proxy is asked too. A model of another class cannot tell, and its rows count as sorted.
    const auto *lpProxy = qobject_cast<const CQFileTableSortFilterProxyModel *>(model());
    return !lpProxy || lpProxy->rowsInSortOrder();
}

// The base class's painting is not called, so a section shows only what is drawn here: text, sort
// icon and the line at its right edge.
void CQFileTableHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid() || !model())
        return;
    const bool blSorted = showsSortIcon(logicalIndex);
    const QString szText = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();

    painter->save();
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    // Set before the layout is computed, as painter->fontMetrics() must measure the same font the
    // text is drawn with.
    painter->setFont(font);
    const HeaderSectionLayout stLayout =
        headerSectionLayout(rect, szText, painter->fontMetrics(), iconSize(), blSorted, textElideMode());
    painter->save();
    painter->setPen(QColor("#98989B"));
    painter->drawText(QRectF(stLayout.textRect), stLayout.text, QTextOption());
    painter->restore();

    if (blSorted) {
        const QIcon icon(sortIndicatorOrder() == Qt::DescendingOrder
                             ? QStringLiteral(":/theme_default/imgs/list/ic_down_normal.png")
                             : QStringLiteral(":/theme_default/imgs/list/ic_up_normal.png"));
        painter->save();
        icon.paint(painter, stLayout.iconRect, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
        painter->restore();
    }

    painter->save();
    painter->setPen(QPen(QColor("#E7E7E7"), 1, Qt::SolidLine));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->restore();
    painter->restore();
}
