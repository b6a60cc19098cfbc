/*
 * Checks the file table view and the functions around it: its header, the column widths under
 * resizing, moves of whole rows, and two of its signals. The width tests attach a row store, set a
 * business type and a size, let the view lay itself out, and compare the section widths. Between a
 * change of size and its check they call grab() or wait in the event loop, since the layout is not
 * expected to be finished when resize() returns. The move tests turn each row into one string, so
 * a cell that stayed behind changes the result.
 */
#include "CQFileTableHeaderView.h"
#include "CQFileRowStore.h"
#include "CQFileTableSortFilterProxyModel.h"
#include "CQFileTableView.h"
#include "FileTableCells.h"
#include "FileTableLayout.h"
#include "FileTableRowMove.h"
#include "FileTableWidths.h"
#include "support/BusinessTypeRows.h"
#include "support/RowStoreRows.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QtTest>

namespace {

// Rows "a".."f", each with a second column and a user role, so a move must carry whole rows.
void fillRows(CQFileRowStore &model)
{
    for (const char *szLetter : {"a", "b", "c", "d", "e", "f"}) {
        const QString szName = QString::fromLatin1(szLetter);
        RowStoreRows::appendRow(model, {{szName, {{Qt::UserRole, szName.toUpper()}}}, {szName + "!"}});
    }
}

// Joins text, user role and second column of each row: row "a" gives "aAa!".
QStringList rowsOf(const CQFileRowStore &model)
{
    QStringList stRows;
    for (int r = 0; r < model.rowCount(); ++r)
        stRows << model.index(r, 0).data().toString() + model.index(r, 0).data(Qt::UserRole).toString()
                      + model.index(r, 1).data().toString();
    return stRows;
}

// Builds the strings rowsOf would give for that order, one letter for each row: "ba" gives "bBb!"
// and "aAa!".
QStringList expectedRows(const QString &szOrder)
{
    QStringList stRows;
    for (const QChar ch : szOrder)
        stRows << QString(ch) + ch.toUpper() + ch + "!";
    return stRows;
}

// Shows a table of a business type nWidth wide, its header set as the window sets it.
void showLikeTheWindow(CQFileTableView &view, CQFileRowStore &model, EmBusinessType type, int nWidth)
{
    view.horizontalHeader()->setMinimumSectionSize(FileTableWidths::kMinimumSection);
    // The last section takes whatever width is left over, so the tests below treat it apart from
    // the other columns.
    view.horizontalHeader()->setStretchLastSection(true);
    view.setModel(&model);
    view.setMode(type);
    view.resize(nWidth, 300);
    view.show();
}

} // namespace

// Qt Test runs the private slots and pairs each test with the slot of the same name ending in
// _data, which supplies its rows.
class TestFileTableView : public QObject
{
    Q_OBJECT

private slots:
    void installsItsHeader();
    void remembersColumnWidths();
    void headerSectionLayout_data();
    void headerSectionLayout();
    void defaultWidths_data();
    void defaultWidths();
    void everyColumnFits_data();
    void everyColumnFits();
    void userWidthPastTheView();
    void columnsGrowBack_data();
    void columnsGrowBack();
    void widthsComeBackAfterFilesAdded();
    void rowMove_data();
    void rowMove();
    // Forwards to the other table, so a move through the proxy must give the same orders as a move
    // in the store.
    void rowMoveThroughProxy_data() { rowMove_data(); }
    void rowMoveThroughProxy();
    // The underscore is needed because "signals" is a macro in Qt.
    void signals_();
};

// Describes a fresh view: it already has its own header, while mode, model, hovered section and
// remembered widths are still unset.
void TestFileTableView::installsItsHeader()
{
    QWidget page;
    CQFileTableView view(&page);
    // The cast gives null if the view had kept a plain QHeaderView.
    auto *lpHeader = qobject_cast<CQFileTableHeaderView *>(view.horizontalHeader());
    QVERIFY(lpHeader);
    QCOMPARE(lpHeader, view.fileHeader());
    QCOMPARE(lpHeader->parent(), &view);
    QCOMPARE(lpHeader->orientation(), Qt::Horizontal);
    QVERIFY(lpHeader->sectionsClickable());
    QCOMPARE(lpHeader->hoverSection(), -1);
    QCOMPARE(view.mode(), BusinessNone);
    QVERIFY(!view.isDragging());
    QVERIFY(!view.model());
    QVERIFY(view.columnWidths().isEmpty());
}

// The last width set for a column is the one remembered, so column 0 ends at 180. A column that
// was never sized has no entry at all, rather than an entry of zero.
void TestFileTableView::remembersColumnWidths()
{
    CQFileTableView view;
    CQFileRowStore model(2, 3);
    view.setModel(&model);
    view.setColumnWidth(0, 200);
    view.setColumnWidth(2, 135);
    view.setColumnWidth(0, 180);
    QCOMPARE(view.columnWidths().value(0), 180);
    QCOMPARE(view.columnWidths().value(2), 135);
    QVERIFY(!view.columnWidths().contains(1));
}

// Covers a section with room for text and icon, narrow ones with and without a sort icon, and one
// of 6 pixels, less than the space left of the text.
void TestFileTableView::headerSectionLayout_data()
{
    QTest::addColumn<int>("sectionWidth");
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<bool>("elided");
    QTest::newRow("sorted, room enough") << 300 << true << false;
    QTest::newRow("sorted, narrow") << 90 << true << true;
    QTest::newRow("unsorted, narrow") << 90 << false << true;
    QTest::newRow("narrower than the margin") << 6 << true << true;
}

void TestFileTableView::headerSectionLayout()
{
    QFETCH(int, sectionWidth);
    QFETCH(bool, sorted);
    QFETCH(bool, elided);
    const QFont font;
    const QFontMetrics fm(font);
    const QString szText = QStringLiteral("Modification time");
    const QRect section(50, 0, sectionWidth, 40);
    // The leading :: picks the free function; inside the class the test slot of the same name
    // hides it.
    const HeaderSectionLayout stLayout =
        ::headerSectionLayout(section, szText, fm, QSize(20, 20), sorted, Qt::ElideRight);
    QCOMPARE(stLayout.text != szText, elided);
    // The section starts at 50 and the text 10 further right, even if the section is only 6 wide.
    QCOMPARE(stLayout.textRect.x(), 60);
    QVERIFY(fm.horizontalAdvance(stLayout.text) <= stLayout.textRect.width() || stLayout.text.isEmpty());
    QCOMPARE(stLayout.iconRect.isNull(), !sorted);
    if (sorted) {
        // QRect::right() is the last pixel inside the rectangle, so one more is the first pixel
        // past the text, followed by a gap of 3.
        QCOMPARE(stLayout.iconRect.x(), stLayout.textRect.right() + 1 + 3);
        QCOMPARE(stLayout.iconRect.size(), QSize(20, 20));
        QCOMPARE(stLayout.iconRect.center().y(), section.center().y());
        // The 10 before the text, the gap of 3 and the icon's 20 add up to 33. A section no wider
        // than that cannot hold them all, so the right edge is checked only above it.
        if (sectionWidth > 33)
            QVERIFY(stLayout.iconRect.right() <= section.right() + 3);
    }
}

// Each list leaves out the last column, which is stretched; the test gives its model one column
// more than the list has entries.
void TestFileTableView::defaultWidths_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("widths");
    QTest::newRow("rename files") << 1 << 900 << QList<int>{200, 200, 160, 135};
    QTest::newRow("folder times") << 4 << 900 << QList<int>{220, 180, 180, 135};
    QTest::newRow("extract folder names") << 6 << 1000 << QList<int>{210, 130, 100, 100, 135};
    QTest::newRow("create, wide") << 7 << 1000 << QList<int>{350, 350, 200};
    // Narrower than the defaults and the controls: the columns shrink in proportion.
    QTest::newRow("create, narrow") << 7 << 600 << QList<int>{213, 211, 104};
    QTest::newRow("rename files, narrow") << 1 << 560 << QList<int>{136, 135, 108, 91};
}

void TestFileTableView::defaultWidths()
{
    // The data column is called "mode" here, so its name is passed on.
    const EmBusinessType mode = fetchBusinessType("mode");
    QFETCH(int, width);
    QFETCH(QList<int>, widths);
    CQFileTableView view;
    CQFileRowStore model(2, widths.size() + 1);
    view.setModel(&model);
    view.setMode(mode);
    view.resize(width, 300);
    // Renders the view without showing it, which makes it lay out its columns first.
    view.grab();
    // A time column is as wide as a whole date and clock need in the view's font.
    for (int c = 0; c < widths.size(); ++c)
        if (FileTableCells::isTimeColumn(mode, c))
            widths[c] = qMax(widths[c], view.timeColumnWidth());
    for (int c = 0; c < widths.size(); ++c) {
        // The width in the header and the width the view remembers must agree.
        QCOMPARE(view.columnWidth(c), widths[c]);
        QCOMPARE(view.columnWidths().value(c), widths[c]);
    }
    // Laid out once: a wider window and the user's width keep their columns...
    view.setColumnWidth(0, 123);
    view.resize(width + 400, 300);
    view.grab();
    QCOMPARE(view.columnWidth(0), 123);
    // ...until the table asks for its defaults again.
    view.resetColumnWidths();
    view.grab();
    // Not an exact match, because the window is now 400 wider. In the "create, narrow" case column
    // 0 was squeezed to 213 at a width of 600 and has more room at 1000.
    QVERIFY(view.columnWidth(0) >= widths[0]);
}

void TestFileTableView::everyColumnFits_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("then");
    // The business types are numbered 1 to 7 here; each is tried at three pairs of widths.
    for (int nType = 1; nType <= 7; ++nType) {
        // Laid out narrow; laid out wide, then narrowed.
        QTest::addRow("type %d, 480", nType) << nType << 480 << 480;
        QTest::addRow("type %d, 640", nType) << nType << 640 << 640;
        QTest::addRow("type %d, 1000 then 520", nType) << nType << 1000 << 520;
    }
}

// However narrow the view (down to what the minimum sections take), every
// column shows: no horizontal scroll bar, and the operation column keeps room
// for all its controls.
void TestFileTableView::everyColumnFits()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(int, first);
    QFETCH(int, then);
    CQFileTableView view;
    CQFileRowStore model(3, FileTableLayout::columnCount(type));
    showLikeTheWindow(view, model, type, first);
    // The view is really shown in this test, so it waits for the window before it judges sections
    // and scroll bar.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.resize(then, 300);
    QHeaderView *lpHeader = view.horizontalHeader();
    // Retries while events are processed, because the sections may settle only after the resize
    // has been handled. Equal lengths mean that the sections fill the viewport with no gap and no
    // overflow.
    QTRY_COMPARE(lpHeader->length(), view.viewport()->width());
    // A maximum of 0 means there is nothing to scroll to.
    QTRY_COMPARE(view.horizontalScrollBar()->maximum(), 0);
    const int nLast = lpHeader->count() - 1;
    QVERIFY2(lpHeader->sectionSize(nLast) >= FileTableWidths::operationWidth(type),
             qPrintable(QString::number(lpHeader->sectionSize(nLast))));
    for (int c = 0; c < nLast; ++c)
        QVERIFY(lpHeader->sectionSize(c) >= FileTableWidths::kMinimumSection);
}

// A column the user drags wider than the view takes what the others leave
// at their minimum, and no more: the operation column keeps its controls in
// view and no scroll bar comes. That is the width it keeps.
void TestFileTableView::userWidthPastTheView()
{
    CQFileTableView view;
    CQFileRowStore model(3, FileTableLayout::columnCount(BusinessRenameFile));
    showLikeTheWindow(view, model, BusinessRenameFile, 700);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(view.horizontalHeader()->length(), view.viewport()->width());
    view.setColumnWidth(0, 900);
    // Paints at once instead of waiting for the event loop, so the checks below see the width the
    // view settled on and not the 900 asked for.
    view.viewport()->repaint();
    // Leaves out the dragged column and the operation column; the others are each counted at the
    // minimum width.
    const int nOthers = model.columnCount() - 2;
    QCOMPARE(view.columnWidth(0), view.viewport()->width() - FileTableWidths::operationWidth(BusinessRenameFile) -
                                      nOthers * FileTableWidths::kMinimumSection);
    // The user's width is stored as limited, not as the 900 that was requested.
    QCOMPARE(view.userWidths().value(0), view.columnWidth(0));
    QCOMPARE(view.heldColumn(), 0);
    QTRY_COMPARE(view.horizontalHeader()->length(), view.viewport()->width());
    QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
}

// All seven types run without a user width. Three more runs set one, wider or narrower, to show
// that it survives the shrinking as well; userWidth is ignored when userColumn is -1.
void TestFileTableView::columnsGrowBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("userColumn"); // -1: the user sizes no column
    QTest::addColumn<int>("userWidth");
    for (int nType = 1; nType <= 7; ++nType)
        QTest::addRow("type %d", nType) << nType << -1 << 0;
    QTest::newRow("rename files, user widened") << 1 << 1 << 290;
    QTest::newRow("file times, user narrowed") << 3 << 0 << 110;
    QTest::newRow("create, user's path column") << 7 << 1 << 300;
}

// A table shrunk and grown again has the widths it had before it shrank: the
// designed widths, and the user's width for a column the user sized.
void TestFileTableView::columnsGrowBack()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(int, userColumn);
    QFETCH(int, userWidth);
    CQFileTableView view;
    // With neither frame nor row header the viewport is as wide as the view, so the full 1300 or
    // 520 is there for the columns.
    view.setFrameShape(QFrame::NoFrame);
    view.verticalHeader()->hide();
    CQFileRowStore model(3, FileTableLayout::columnCount(type));
    showLikeTheWindow(view, model, type, 1300);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QHeaderView *lpHeader = view.horizontalHeader();
    QTRY_COMPARE(lpHeader->length(), view.viewport()->width());
    if (userColumn >= 0) {
        // Set before the widths are recorded, so the user's width is part of what has to come
        // back.
        view.setColumnWidth(userColumn, userWidth);
        QCOMPARE(view.userWidths().value(userColumn), userWidth);
    }
    // Records every column but the last, which only takes up the rest.
    QVector<int> stWide;
    for (int c = 0; c < lpHeader->count() - 1; ++c)
        stWide << lpHeader->sectionSize(c);
    // Untouched columns must have the designed widths for this viewport, so the state to return to
    // is itself checked first.
    if (userColumn < 0)
        QCOMPARE(QList<int>(stWide.cbegin(), stWide.cend()),
                 QList<int>(FileTableWidths::designedWidths(type, view.viewport()->width(), view.timeColumnWidth()).toList()));

    view.resize(520, 300);
    QTRY_COMPARE(lpHeader->length(), view.viewport()->width());
    // Adds up what the columns lost. If nothing had shrunk, finding the old widths again would
    // prove nothing.
    int nNarrowed = 0;
    for (int c = 0; c < stWide.size(); ++c)
        nNarrowed += stWide[c] - lpHeader->sectionSize(c);
    QVERIFY(nNarrowed > 0);
    view.resize(1300, 300);
    QTRY_COMPARE(lpHeader->length(), view.viewport()->width());
    for (int c = 0; c < stWide.size(); ++c)
        QTRY_COMPARE(lpHeader->sectionSize(c), stWide[c]);
    QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
}

// A new source model makes the header sections anew and loses their widths. The caller asks for
// the old ones through restoreWidths, and the next layout puts them back.
void TestFileTableView::widthsComeBackAfterFilesAdded()
{
    CQFileTableView view;
    CQFileRowStore first(2, 5);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&first);
    view.setModel(&proxy);
    view.setMode(BusinessRenameFile);
    view.resize(900, 300);
    view.grab();
    view.setColumnWidth(1, 260);
    // Copied before the source changes, so the comparison does not depend on what the view
    // remembers afterwards.
    const QMap<int, int> stWidths = view.columnWidths();

    // Adding files sets the source model again and fills it, which makes the sections anew.
    CQFileRowStore second;
    proxy.setSourceModel(&second);
    second.setColumnCount(5);
    second.setRowCount(4);
    // Shows that the width really was lost, so the later checks prove a restore.
    QVERIFY(view.columnWidth(1) != 260);
    // Works once: the next layout restores the widths and clears the flag.
    view.restoreWidths = true;
    view.grab();
    QVERIFY(!view.restoreWidths);
    for (auto it = stWidths.cbegin(); it != stWidths.cend(); ++it)
        QCOMPARE(view.columnWidth(it.key()), it.value());
    // Names the user's width outright, so the test also fails if the copied map had lacked it.
    QCOMPARE(view.columnWidth(1), 260);
}

// rowAtPoint is the row under the cursor, or -1 when there is none, and dropRow is the target
// worked out from it. With six rows a drop below them goes to row 5, the last one. A dragRow of -1
// stands for no selected row and changes nothing.
void TestFileTableView::rowMove_data()
{
    QTest::addColumn<int>("dragRow");
    QTest::addColumn<int>("rowAtPoint");
    QTest::addColumn<int>("dropRow");
    QTest::addColumn<QString>("order");
    // Row 1 is "b". It goes to row 4, and c, d and e each move up by one.
    QTest::newRow("down") << 1 << 4 << 4 << "acdebf";
    QTest::newRow("up") << 4 << 1 << 1 << "aebcdf";
    QTest::newRow("onto itself") << 2 << 2 << 2 << "abcdef";
    QTest::newRow("below the rows") << 0 << -1 << 5 << "bcdefa";
    QTest::newRow("to the top") << 5 << 0 << 0 << "fabcde";
    QTest::newRow("nothing selected") << -1 << 3 << 3 << "abcdef";
}

// Works on the store itself, so here the data changes places and the source order really is
// different afterwards.
void TestFileTableView::rowMove()
{
    QFETCH(int, dragRow);
    QFETCH(int, rowAtPoint);
    QFETCH(int, dropRow);
    QFETCH(QString, order);
    CQFileRowStore model;
    fillRows(model);
    QCOMPARE(dropTargetRow(rowAtPoint, model.rowCount()), dropRow);
    moveRowBySwaps(model, dragRow, dropRow);
    QCOMPARE(rowsOf(model), expectedRows(order));
}

// The same moves through the proxy. rowAtPoint is not fetched, since rowMove already checks how
// the target row is found.
void TestFileTableView::rowMoveThroughProxy()
{
    QFETCH(int, dragRow);
    QFETCH(int, dropRow);
    QFETCH(QString, order);
    CQFileRowStore model;
    fillRows(model);
    CQFileTableSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // Made after fillRows, so it counts only what the move causes.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    moveFileTableRow(proxy, dragRow, dropRow);
    // The view order moves whole rows; the entries keep their source rows.
    QStringList stViewRows;
    for (int r = 0; r < proxy.rowCount(); ++r)
        stViewRows << proxy.index(r, 0).data().toString() + proxy.index(r, 0).data(Qt::UserRole).toString()
                          + proxy.index(r, 1).data().toString();
    QCOMPARE(stViewRows, expectedRows(order));
    // The source keeps its order, and the empty spy shows that no cell of it was announced as
    // changed.
    QCOMPARE(rowsOf(model), expectedRows("abcdef"));
    QCOMPARE(changed.size(), 0);
}

// currentChange carries the new row and then the row before it.
void TestFileTableView::signals_()
{
    CQFileTableView view;
    CQFileRowStore model;
    fillRows(model);
    view.setModel(&model);
    QSignalSpy current(&view, &CQFileTableView::currentChange);
    QSignalSpy left(&view, &CQFileTableView::cursorLeaved);
    view.setCurrentIndex(model.index(2, 0));
    view.setCurrentIndex(model.index(4, 1));
    QCOMPARE(current.size(), 2);
    // Nothing was current before the first call, so the previous row is -1; the second call
    // reports 2, the row it left.
    QCOMPARE(current.at(0), QVariantList({2, -1}));
    QCOMPARE(current.at(1), QVariantList({4, 2}));
    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the count can be read right after.
    QCoreApplication::sendEvent(&view, &leave);
    QCOMPARE(left.size(), 1);
}

// The macro creates the QApplication that widgets need before it runs the slots.
QTEST_MAIN(TestFileTableView)
#include "tst_filetableview.moc"
