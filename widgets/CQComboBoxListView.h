/*
 * Exposes the drawing values of a combo popup as Qt properties while storing none of them itself.
 * The accessors find the delegate through comboDelegate and read or write the field there, so the
 * style sheet, the view and the painting code share one copy. The exception is the width, which is
 * the widget's own. The constructor has to install the delegate before a style sheet sets a
 * property, since a write without it is lost. Painting and viewOptions take style and font from
 * the combo, which is held weakly.
 */
#pragma once

#include "CQComboBoxItemDelegate.h"

#include <QListView>
#include <QPointer>

class QComboBox;

// Popup list of CQComboBox. Its properties, set from style sheets, are the drawing
// values of its CQComboBoxItemDelegate (all but itemWidth, the list's own width).
class CQComboBoxListView : public QListView
{
    Q_OBJECT
    Q_PROPERTY(int itemBorderWidth READ itemBorderWidth WRITE setItemBorderWidth)
    Q_PROPERTY(QColor itemBorderColor READ itemBorderColor WRITE setItemBorderColor)
    Q_PROPERTY(double itemBorderRadius READ itemBorderRadius WRITE setItemBorderRadius)
    Q_PROPERTY(int itemWidth READ itemWidth WRITE setItemWidth)
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)
    Q_PROPERTY(QColor selectionBackgroudColor READ selectionBackgroudColor WRITE setSelectionBackgroudColor)
    Q_PROPERTY(QColor hoverBackgroudColor READ hoverBackgroudColor WRITE setHoverBackgroudColor)
    Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor)
    Q_PROPERTY(QColor hoverColor READ hoverColor WRITE setHoverColor)
    Q_PROPERTY(CQComboBoxItemDelegate::Position checkedIconPosition READ checkedIconPosition WRITE setCheckedIconPosition)
    Q_PROPERTY(QIcon checkedIcon READ checkedIcon WRITE setCheckedIcon)
    Q_PROPERTY(Qt::TextElideMode itemTextElideMode READ itemTextElideMode WRITE setItemTextElideMode)
    Q_PROPERTY(Qt::Alignment itemTextAlignment READ itemTextAlignment WRITE setItemTextAlignment)
    Q_PROPERTY(int itemContentLeftPadding READ itemContentLeftPadding WRITE setItemContentLeftPadding)
    Q_PROPERTY(int itemContentRightPadding READ itemContentRightPadding WRITE setItemContentRightPadding)
    Q_PROPERTY(int separatorWidth READ separatorWidth WRITE setSeparatorWidth)
    Q_PROPERTY(int separatorHeight READ separatorHeight WRITE setSeparatorHeight)
    Q_PROPERTY(int separatorOccupyHeight READ separatorOccupyHeight WRITE setSeparatorOccupyHeight)
    Q_PROPERTY(QColor separatorColor READ separatorColor WRITE setSeparatorColor)
    Q_PROPERTY(bool isSpecial READ isSpecial WRITE setIsSpecial)

public:
    // lpCombo becomes the delegate's parent as well as the source of style and font. The view
    // itself starts with no parent, so whoever creates it has to hand it over or delete it.
    explicit CQComboBoxListView(QComboBox *lpCombo);

// Reads and writes a delegate value; without our delegate a read gives the
// fallback and a write does nothing.
#define CQ_COMBO_VIEW_VALUE(Type, name, setter, fallback)                                                     \
    Type name() const                                                                                          \
    {                                                                                                          \
        const CQComboBoxItemDelegate *lpDelegate = comboDelegate();                                            \
        return lpDelegate ? Type(lpDelegate->name) : Type(fallback);                                           \
    }                                                                                                          \
    void setter(const Type &value)                                                                             \
    {                                                                                                          \
        if (CQComboBoxItemDelegate *lpDelegate = comboDelegate())                                              \
            lpDelegate->name = value;                                                                          \
    }

    // The first name serves as both the getter and the delegate's field, so the two must stay
    // spelled alike, and the Q_PROPERTY line with them. A fallback answers only when the delegate
    // is missing and need not equal the field's own default: itemBorderWidth reads 1 from a fresh
    // delegate but -1 without one, and separatorColor reads black or white. A setter just assigns;
    // it schedules no repaint or new layout.
    CQ_COMBO_VIEW_VALUE(int, itemBorderWidth, setItemBorderWidth, -1)
    CQ_COMBO_VIEW_VALUE(QColor, itemBorderColor, setItemBorderColor, QColor())
    CQ_COMBO_VIEW_VALUE(double, itemBorderRadius, setItemBorderRadius, -1.0)
    CQ_COMBO_VIEW_VALUE(int, itemHeight, setItemHeight, -1)
    CQ_COMBO_VIEW_VALUE(QColor, selectionBackgroudColor, setSelectionBackgroudColor, QColor())
    CQ_COMBO_VIEW_VALUE(QColor, hoverBackgroudColor, setHoverBackgroudColor, QColor())
    CQ_COMBO_VIEW_VALUE(QColor, selectionColor, setSelectionColor, QColor())
    CQ_COMBO_VIEW_VALUE(QColor, hoverColor, setHoverColor, QColor())
    CQ_COMBO_VIEW_VALUE(QIcon, checkedIcon, setCheckedIcon, QIcon())
    CQ_COMBO_VIEW_VALUE(Qt::TextElideMode, itemTextElideMode, setItemTextElideMode, Qt::ElideNone)
    CQ_COMBO_VIEW_VALUE(Qt::Alignment, itemTextAlignment, setItemTextAlignment, Qt::Alignment())
    CQ_COMBO_VIEW_VALUE(int, itemContentLeftPadding, setItemContentLeftPadding, -1)
    CQ_COMBO_VIEW_VALUE(int, itemContentRightPadding, setItemContentRightPadding, -1)
    CQ_COMBO_VIEW_VALUE(int, separatorWidth, setSeparatorWidth, -1)
    CQ_COMBO_VIEW_VALUE(int, separatorHeight, setSeparatorHeight, -1)
    CQ_COMBO_VIEW_VALUE(int, separatorOccupyHeight, setSeparatorOccupyHeight, -1)
    CQ_COMBO_VIEW_VALUE(QColor, separatorColor, setSeparatorColor, QColor(Qt::white))
    CQ_COMBO_VIEW_VALUE(bool, isSpecial, setIsSpecial, false)
#undef CQ_COMBO_VIEW_VALUE

    CQComboBoxItemDelegate::Position checkedIconPosition() const
    {
        const CQComboBoxItemDelegate *lpDelegate = comboDelegate();
        // A reader gets NonePosition without the delegate, though a fresh delegate holds
        // RightPosition.
        return lpDelegate ? lpDelegate->checkedIconPosition : CQComboBoxItemDelegate::NonePosition;
    }
    // Takes an int: the meta-object hands flag-type values over as QFlag.
    void setCheckedIconPosition(int emPosition)
    {
        // The number is cast without a range check, so it has to be -1, 0 or 1; 0, for example,
        // stores LeftPosition.
        if (CQComboBoxItemDelegate *lpDelegate = comboDelegate())
            lpDelegate->checkedIconPosition = CQComboBoxItemDelegate::Position(emPosition);
    }

    int itemWidth() const { return width(); }
    // Fixes minimum and maximum width together, so after setItemWidth(200) a layout or a plain
    // resize can no longer change the width.
    void setItemWidth(int nWidth) { setFixedWidth(nWidth); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QStyleOptionViewItem viewOptions() const override;

private:
    // Null when the installed delegate is of another class, so callers check the result before
    // use.
    CQComboBoxItemDelegate *comboDelegate() const;

    // Clears itself when the combo is destroyed; painting and viewOptions then fall back to plain
    // QListView behaviour.
    QPointer<QComboBox> m_lpCombo;
};
