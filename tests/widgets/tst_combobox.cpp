#include "CQComboBox.h"
#include "CQComboBoxItemDelegate.h"
#include "CQComboBoxListView.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QtTest>

namespace {
// Records where an icon is painted.
class RecordingIconEngine : public QIconEngine
{
public:
    explicit RecordingIconEngine(QList<QRect> *lpRects)
        : m_lpRects(lpRects)
    {
    }
    void paint(QPainter *, const QRect &rect, QIcon::Mode, QIcon::State) override { m_lpRects->append(rect); }
    // The clone shares the list, so an icon painted from a detached copy of the QIcon is still
    // recorded.
    QIconEngine *clone() const override { return new RecordingIconEngine(m_lpRects); }
    // Overridden because the base class makes its pixmap through paint(), which would add a
    // rectangle that is no painting on the row.
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::red);
        return pixmap;
    }

private:
    // Not owned: it belongs to the test, which reads it after painting and must keep it alive for
    // as long as the icon may be painted.
    QList<QRect> *m_lpRects;
};

// Counts the separators the style is asked to draw.
class RecordingStyle : public QProxyStyle
{
public:
    // Counts first and then passes the call on, so the drawing itself stays that of the underlying
    // style.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_IndicatorToolBarSeparator)
            ++nToolBarSeparators;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    // Mutable because drawPrimitive() is const in QStyle.
    mutable int nToolBarSeparators = 0;
};

// Null when the view has a delegate of another type. The delegate stays with the box, and callers
// only change its fields.
CQComboBoxItemDelegate *delegateOf(CQComboBox &combo)
{
    return qobject_cast<CQComboBoxItemDelegate *>(combo.view()->itemDelegate());
}

// Stands in for the option a view would hand to its delegate, with rows 200 wide and 30 high
// stacked from the top: row 1 gets the rectangle (0, 30, 200, 30). The state is the caller's
// alone, so nothing is enabled or hovered unless asked for.
QStyleOptionViewItem rowOption(CQComboBox &combo, int nRow, QStyle::State state)
{
    QStyleOptionViewItem option;
    option.rect = QRect(0, nRow * 30, 200, 30);
    option.state = state;
    option.widget = combo.view();
    return option;
}
}

class TestComboBox : public QObject
{
    Q_OBJECT

private slots:
    void popupPosition_data();
    void popupPosition();
    void showPopupPlacesAboveTheBox();
    void showPopupRestoresAnimationSetting_data();
    void showPopupRestoresAnimationSetting();
    void rowFill_data();
    void rowFill();
    void rowText_data();
    void rowText();
    void checkedIcon_data();
    void checkedIcon();
    void disabledRowGetsNoFill_data();
    void disabledRowGetsNoFill();
    void rowHeights();
    void separatorFallsBackToStyle_data();
    void separatorFallsBackToStyle();
    void setSeparatorDisablesItem();
    void listViewPropertiesReachDelegate();
    void styleSheetSetsProperties();
    void foreignDelegateGivesFallbacks();
};

// The given rectangle is the popup's usual place directly below the box, and each row tells where
// its top left corner should move.
void TestComboBox::popupPosition_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPoint>("expected");
    // Popup at (100, 200), 150×80; box 30 high; gap 4.
    QTest::newRow("down") << int(CQComboBox::PopUpDirection_Down) << QPoint(100, 204);
    // 200 - 80 - 30 - 4 = 86: up past the popup's own height, the box and the gap.
    QTest::newRow("up") << int(CQComboBox::PopUpDirection_Up) << QPoint(100, 200 - 80 - 30 - 4);
    // x is 100 - 150 - 4 = -54; a negative result is kept as it is. y is 200 - 30 = 170, level
    // with the top of the box.
    QTest::newRow("left") << int(CQComboBox::PopUpDirection_Left) << QPoint(100 - 150 - 4, 170);
    QTest::newRow("right uses popup width") << int(CQComboBox::PopUpDirection_Right) << QPoint(100 + 150 + 4, 170);
    // 7 is none of the directions above, and the popup keeps its usual place without the gap.
    QTest::newRow("unknown stays") << 7 << QPoint(100, 200);
}

void TestComboBox::popupPosition()
{
    QFETCH(int, direction);
    QFETCH(QPoint, expected);
    QCOMPARE(CQComboBox::popupPosition(direction, QRect(100, 200, 150, 80), 30, 4), expected);
}

// Opens the list twice: first in the usual way, to learn its height and x, then upwards with a gap
// of 4. Only the y position may differ in the way the test works out.
void TestComboBox::showPopupPlacesAboveTheBox()
{
    QWidget window;
    window.resize(400, 500);
    auto *lpCombo = new CQComboBox(&window);
    lpCombo->setGeometry(50, 300, 160, 30);
    lpCombo->addItems({"one", "two", "three"});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QWidget *lpPopup = lpCombo->view()->window();
    lpCombo->showPopup();
    // Read while the list is open, since its size is settled only when it is shown.
    const QRect usual = lpPopup->geometry();
    lpCombo->hidePopup();

    lpCombo->setPopUpDirection(CQComboBox::PopUpDirection_Up);
    lpCombo->setSpacingBetweenBoxAndListView(4);
    lpCombo->showPopup();
    // Above the box with the gap between, whether the style put the list below
    // the box or over it.
    QCOMPARE(lpPopup->y(), lpCombo->mapToGlobal(QPoint(0, 0)).y() - usual.height() - 4);
    QCOMPARE(lpPopup->x(), usual.x());
    QVERIFY(lpPopup->testAttribute(Qt::WA_TranslucentBackground));
    lpCombo->hidePopup();
}

// The application's setting and the box's own are opposites in both rows; with equal values a
// setting that was not put back would go unnoticed.
void TestComboBox::showPopupRestoresAnimationSetting_data()
{
    QTest::addColumn<bool>("appSetting");
    QTest::addColumn<bool>("effectEnabled");
    QTest::newRow("app on, box off") << true << false;
    QTest::newRow("app off, box on") << false << true;
}

void TestComboBox::showPopupRestoresAnimationSetting()
{
    QFETCH(bool, appSetting);
    QFETCH(bool, effectEnabled);
    // isEffectEnabled() reports the combo animation as off while general effects are off, so these
    // have to be on for the setting to be seen at all.
    QApplication::setEffectEnabled(Qt::UI_General, true);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, appSetting);
    QCOMPARE(QApplication::isEffectEnabled(Qt::UI_AnimateCombo), appSetting);
    CQComboBox combo;
    combo.addItems({"a", "b"});
    combo.setEffectEnabled(effectEnabled);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    combo.showPopup();
    // Checked while the list is still open: the box's own choice may hold only during showPopup(),
    // not until the list closes.
    QCOMPARE(QApplication::isEffectEnabled(Qt::UI_AnimateCombo), appSetting);
    combo.hidePopup();
}

// The current row takes the selection colour even under the mouse. Hover counts only for other
// rows, and without a valid hover colour it falls back to the selection colour. An invalid QColor
// as the result means that the painter's brush is left alone.
void TestComboBox::rowFill_data()
{
    QTest::addColumn<QColor>("selection");
    QTest::addColumn<QColor>("hover");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QColor>("expected");
    const QColor sel("#112233");
    const QColor hov("#445566");
    QTest::newRow("current and hovered takes selection") << sel << hov << true << true << sel;
    QTest::newRow("hovered only takes hover") << sel << hov << false << true << hov;
    QTest::newRow("hovered without hover colour takes selection") << sel << QColor() << false << true << sel;
    QTest::newRow("current only") << sel << hov << true << false << sel;
    QTest::newRow("no colours keeps brush") << QColor() << QColor() << false << true << QColor();
}

void TestComboBox::rowFill()
{
    QFETCH(QColor, selection);
    QFETCH(QColor, hover);
    QFETCH(bool, current);
    QFETCH(bool, hovered);
    QFETCH(QColor, expected);
    CQComboBox combo;
    CQComboBoxItemDelegate *lpDelegate = delegateOf(combo);
    QVERIFY(lpDelegate);
    lpDelegate->selectionBackgroudColor = selection;
    lpDelegate->hoverBackgroudColor = hover;
    QCOMPARE(lpDelegate->rowFillColor(current, hovered), expected);
}

// Follows the same order as the fill, with two more cases: a row neither current nor hovered gives
// an invalid colour, which keeps the pen, and a disabled row is grey whatever else holds.
void TestComboBox::rowText_data()
{
    QTest::addColumn<QColor>("selection");
    QTest::addColumn<QColor>("hover");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("expected");
    const QColor sel("#112233");
    const QColor hov("#445566");
    QTest::newRow("current") << sel << hov << true << false << true << sel;
    QTest::newRow("hovered") << sel << hov << false << true << true << hov;
    QTest::newRow("hovered, no hover colour") << sel << QColor() << false << true << true << sel;
    QTest::newRow("plain row keeps pen") << sel << hov << false << false << true << QColor();
    QTest::newRow("disabled current is grey") << sel << hov << true << false << false << QColor("#7F7F7F");
    QTest::newRow("disabled plain is grey") << sel << hov << false << false << false << QColor("#7F7F7F");
}

void TestComboBox::rowText()
{
    QFETCH(QColor, selection);
    QFETCH(QColor, hover);
    QFETCH(bool, current);
    QFETCH(bool, hovered);
    QFETCH(bool, enabled);
    QFETCH(QColor, expected);
    CQComboBox combo;
    CQComboBoxItemDelegate *lpDelegate = delegateOf(combo);
    lpDelegate->selectionColor = selection;
    lpDelegate->hoverColor = hover;
    QCOMPARE(lpDelegate->rowTextColor(current, hovered, enabled), expected);
}

void TestComboBox::checkedIcon_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("expectedX");
    // Row 0 is 200 wide and 30 high; the icon is 16×16.
    QTest::newRow("right") << int(CQComboBoxItemDelegate::RightPosition) << true << 200 - 16 - 8;
    // The margin of 8 is the same on both sides: the icon starts at 8 here and at 200 - 16 - 8 =
    // 176 on the right.
    QTest::newRow("left") << int(CQComboBoxItemDelegate::LeftPosition) << true << 8;
    QTest::newRow("none goes to viewport edge") << int(CQComboBoxItemDelegate::NonePosition) << true << 0;
    // A disabled row loses its fill, as disabledRowGetsNoFill() shows, but not its check icon.
    QTest::newRow("disabled current still gets it") << int(CQComboBoxItemDelegate::RightPosition) << false << 176;
}

// Paints rows straight onto an image and reads from the recorded rectangles where the check icon
// went.
void TestComboBox::checkedIcon()
{
    QFETCH(int, position);
    QFETCH(bool, enabled);
    QFETCH(int, expectedX);
    CQComboBox combo;
    combo.setIconSize(QSize(16, 16));
    combo.addItems({"first", "second"});
    combo.setCurrentIndex(0);
    QList<QRect> painted;
    CQComboBoxItemDelegate *lpDelegate = delegateOf(combo);
    lpDelegate->checkedIcon = QIcon(new RecordingIconEngine(&painted));
    lpDelegate->checkedIconPosition = CQComboBoxItemDelegate::Position(position);

    QImage canvas(200, 60, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    const QStyle::State state = enabled ? QStyle::State_Enabled : QStyle::State_None;
    lpDelegate->paint(&painter, rowOption(combo, 0, state), combo.model()->index(0, 0));
    QCOMPARE(painted.size(), 1);
    // The icon is centred in the row's height: (30 - 16) / 2 = 7.
    QCOMPARE(painted.first(), QRect(expectedX, 7, 16, 16));
    // A row that is not current gets no check icon.
    lpDelegate->paint(&painter, rowOption(combo, 1, state | QStyle::State_MouseOver), combo.model()->index(1, 0));
    // Still the one rectangle from row 0, although row 1 was painted under the mouse.
    QCOMPARE(painted.size(), 1);
}

void TestComboBox::disabledRowGetsNoFill_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("filled");
    QTest::newRow("enabled current row is filled") << true << true;
    QTest::newRow("disabled current row is not") << false << false;
}

void TestComboBox::disabledRowGetsNoFill()
{
    QFETCH(bool, enabled);
    QFETCH(bool, filled);
    CQComboBox combo;
    // An empty text, so the fill is all that a row paints.
    combo.addItems({QString(), QString()});
    combo.setCurrentIndex(0);
    CQComboBoxItemDelegate *lpDelegate = delegateOf(combo);
    lpDelegate->selectionBackgroudColor = QColor(Qt::red);
    // Without a border, nothing but the fill can colour the pixel that is read.
    lpDelegate->itemBorderWidth = 0;
    QImage canvas(200, 30, QImage::Format_ARGB32);
    // A new QImage has undefined content; clearing it keeps leftover memory from passing for a
    // fill.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    lpDelegate->paint(&painter, rowOption(combo, 0, enabled ? QStyle::State_Enabled : QStyle::State_None),
                      combo.model()->index(0, 0));
    painter.end();
    // The middle of the 200 by 30 row, well away from its edges.
    QCOMPARE(canvas.pixelColor(100, 15) == QColor(Qt::red), filled);
}

void TestComboBox::rowHeights()
{
    CQComboBox combo;
    combo.addItems({"a", "b"});
    CQComboBoxItemDelegate::setSeparator(combo.model(), combo.model()->index(1, 0));
    CQComboBoxItemDelegate *lpDelegate = delegateOf(combo);
    QStyleOptionViewItem option = rowOption(combo, 0, QStyle::State_Enabled);
    const QModelIndex ordinary = combo.model()->index(0, 0);
    const QModelIndex separator = combo.model()->index(1, 0);

    // While itemHeight is at its default the hint is that of QItemDelegate, called here by its
    // qualified name to get past the override.
    QCOMPARE(lpDelegate->sizeHint(option, ordinary), lpDelegate->QItemDelegate::sizeHint(option, ordinary));
    lpDelegate->itemHeight = 28;
    QCOMPARE(lpDelegate->sizeHint(option, ordinary).height(), 28);
    lpDelegate->separatorOccupyHeight = 5;
    // A separator ignores the itemHeight of 28 set above and gives separatorOccupyHeight as both
    // width and height.
    QCOMPARE(lpDelegate->sizeHint(option, separator), QSize(5, 5));
}

// The delegate draws its own line only if width and height are both above zero in these rows; with
// either at 0 the style is asked for exactly one separator instead.
void TestComboBox::separatorFallsBackToStyle_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("styleSeparators");
    QTest::newRow("no width") << 0 << 2 << 1;
    QTest::newRow("no height") << 120 << 0 << 1;
    QTest::newRow("own line") << 120 << 2 << 0;
}

void TestComboBox::separatorFallsBackToStyle()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, styleSeparators);
    CQComboBox combo;
    auto *lpStyle = new RecordingStyle;
    // setStyle() does not take ownership of a style, so the box is made its parent and deletes it.
    lpStyle->setParent(&combo);
    combo.setStyle(lpStyle);
    combo.addItems({"a", "b"});
    CQComboBoxItemDelegate::setSeparator(combo.model(), combo.model()->index(1, 0));
    CQComboBoxItemDelegate *lpDelegate = delegateOf(combo);
    lpDelegate->separatorWidth = width;
    lpDelegate->separatorHeight = height;

    QImage canvas(200, 60, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    lpDelegate->paint(&painter, rowOption(combo, 1, QStyle::State_None), combo.model()->index(1, 0));
    QCOMPARE(lpStyle->nToolBarSeparators, styleSeparators);
}

// A separator is known by its accessible description, and setSeparator() also clears the flags
// that would let a user choose the row.
void TestComboBox::setSeparatorDisablesItem()
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem("a"));
    const QModelIndex index = model.index(0, 0);
    QVERIFY(!CQComboBoxItemDelegate::isSeparator(index));
    CQComboBoxItemDelegate::setSeparator(&model, index);
    QVERIFY(CQComboBoxItemDelegate::isSeparator(index));
    QCOMPARE(index.data(Qt::AccessibleDescriptionRole).toString(), QString("separator"));
    QVERIFY(!(model.item(0)->flags() & Qt::ItemIsEnabled));
    QVERIFY(!(model.item(0)->flags() & Qt::ItemIsSelectable));
}

// The list view's properties are a front for the delegate: defaults are read through the view, and
// values set on the view must arrive in the delegate's fields.
void TestComboBox::listViewPropertiesReachDelegate()
{
    CQComboBox combo;
    auto *lpView = qobject_cast<CQComboBoxListView *>(combo.view());
    QVERIFY(lpView);
    CQComboBoxItemDelegate *lpDelegate = delegateOf(combo);
    QCOMPARE(lpDelegate->parent(), &combo);
    QCOMPARE(lpView->property("itemBorderWidth").toInt(), 1);
    // -1 stands for no fixed height; rowHeights() shows the size hint that then applies.
    QCOMPARE(lpView->property("itemHeight").toInt(), -1);
    QCOMPARE(lpView->property("separatorColor").value<QColor>(), QColor("#000000"));
    QCOMPARE(lpView->property("selectionBackgroudColor").value<QColor>(), combo.palette().color(QPalette::Highlight));

    // setProperty() returns true only for a declared property; a misspelt name would make a
    // dynamic one and return false.
    QVERIFY(lpView->setProperty("itemHeight", 28));
    QVERIFY(lpView->setProperty("hoverColor", QColor("#ABCDEF")));
    QVERIFY(lpView->setProperty("itemContentLeftPadding", 12));
    QCOMPARE(lpDelegate->itemHeight, 28);
    QCOMPARE(lpDelegate->hoverColor, QColor("#ABCDEF"));
    QCOMPARE(lpDelegate->itemContentLeftPadding, 12);

    // The item width is the width of the view itself, fixed by setting its minimum and maximum to
    // the same value, so 153 comes back from all four.
    QVERIFY(lpView->setProperty("itemWidth", 153));
    QCOMPARE(lpView->width(), 153);
    QCOMPARE(lpView->property("itemWidth").toInt(), 153);
    QCOMPARE(lpView->minimumWidth(), 153);
    QCOMPARE(lpView->maximumWidth(), 153);
}

// Enum properties are given by name in the sheet, so this also fails if a name such as
// PopUpDirection_Up is no longer known to the property system.
void TestComboBox::styleSheetSetsProperties()
{
    CQComboBox combo;
    combo.setStyleSheet("CQComboBox{qproperty-popUpDirection: PopUpDirection_Up;"
                        " qproperty-spacingBetweenBoxAndListView: 4;}"
                        "CQComboBoxListView{qproperty-itemTextElideMode: ElideRight;"
                        " qproperty-checkedIconPosition: LeftPosition; qproperty-itemHeight: 28;}");
    // Values from qproperty- are applied when a widget is polished, which otherwise happens on
    // showing. Box and list have rules of their own, so both are polished.
    combo.ensurePolished();
    combo.view()->ensurePolished();
    QCOMPARE(combo.popUpDirection(), CQComboBox::PopUpDirection_Up);
    QCOMPARE(combo.spacingBetweenBoxAndListView(), 4);
    auto *lpView = qobject_cast<CQComboBoxListView *>(combo.view());
    QCOMPARE(lpView->itemTextElideMode(), Qt::ElideRight);
    QCOMPARE(lpView->checkedIconPosition(), CQComboBoxItemDelegate::LeftPosition);
    QCOMPARE(lpView->itemHeight(), 28);
}

// With a delegate of another type the view has no fields to read. Its getters then return fixed
// values, such as -1 for numbers and white for the separator, where the usual default is black.
void TestComboBox::foreignDelegateGivesFallbacks()
{
    CQComboBox combo;
    auto *lpView = qobject_cast<CQComboBoxListView *>(combo.view());
    // The view does not take ownership of a delegate, so the view is passed as its parent.
    lpView->setItemDelegate(new QItemDelegate(lpView));
    QCOMPARE(lpView->itemBorderWidth(), -1);
    QCOMPARE(lpView->itemBorderRadius(), -1.0);
    QVERIFY(!lpView->hoverColor().isValid());
    QCOMPARE(lpView->separatorColor(), QColor(Qt::white));
    QCOMPARE(lpView->checkedIconPosition(), CQComboBoxItemDelegate::NonePosition);
    QCOMPARE(lpView->itemTextAlignment(), Qt::Alignment());
    QVERIFY(lpView->checkedIcon().isNull());
    QVERIFY(!lpView->isSpecial());
    // With no matching delegate to store it, the 40 is dropped and the getter still gives -1.
    lpView->setItemHeight(40);
    QCOMPARE(lpView->itemHeight(), -1);
}

QTEST_MAIN(TestComboBox)
#include "tst_combobox.moc"
