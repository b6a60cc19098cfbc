/*
 * Gives a combo box popup its own delegate and makes it look like part of the combo: paintEvent
 * first lays down the style's menu background where the style asks for one, then QListView draws
 * the rows, using the combo's font from viewOptions.
 */
#include "CQComboBoxListView.h"

#include <QComboBox>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyleOptionMenuItem>

CQComboBoxListView::CQComboBoxListView(QComboBox *lpCombo)
    : QListView(nullptr)
    , m_lpCombo(lpCombo)
{
    // setItemDelegate does not delete the delegate it replaces, so the built-in one goes first;
    // the new one belongs to the combo.
    delete itemDelegate();
    setItemDelegate(new CQComboBoxItemDelegate(lpCombo, lpCombo));
}

CQComboBoxItemDelegate *CQComboBoxListView::comboDelegate() const
{
    return qobject_cast<CQComboBoxItemDelegate *>(itemDelegate());
}

void CQComboBoxListView::paintEvent(QPaintEvent *event)
{
    if (m_lpCombo) {
        QStyleOptionComboBox comboOption;
        comboOption.initFrom(m_lpCombo);
        comboOption.editable = m_lpCombo->isEditable();
        if (m_lpCombo->style()->styleHint(QStyle::SH_ComboBox_Popup, &comboOption, m_lpCombo)) {
            QStyleOptionMenuItem menuOption;
            menuOption.initFrom(this);
            menuOption.palette = palette();
            menuOption.state = QStyle::State_None;
            menuOption.checkType = QStyleOptionMenuItem::NotCheckable;
            menuOption.menuRect = event->rect();
            menuOption.maxIconWidth = 0;
            menuOption.tabWidth = 0;
            // This painter ends with its block, before QListView opens its own on the same
            // viewport.
            QPainter painter(viewport());
            m_lpCombo->style()->drawControl(QStyle::CE_MenuEmptyArea, &menuOption, &painter, this);
        }
    }
    QListView::paintEvent(event);
}

void CQComboBoxListView::resizeEvent(QResizeEvent *event)
{
    resizeContents(viewport()->width(), contentsSize().height());
    QListView::resizeEvent(event);
}

QStyleOptionViewItem CQComboBoxListView::viewOptions() const
{
    QStyleOptionViewItem option = QListView::viewOptions();
    // Without a combo the list's own font stays.
    if (m_lpCombo)
        option.font = m_lpCombo->font();
    return option;
}
