#include "CFileTable.h"
#include "CQFileTableHeaderView.h"
#include "CQFileTableSortFilterProxyModel.h"
#include "CQFileTableView.h"
#include "CWorkerProgress.h"
#include "FileTableCells.h"
#include "FileTableWidths.h"
#include "NaturalOrder.h"
#include "OperParamStore.h"
#include "support/BusinessTypeRows.h"
#include "support/FormTestSupport.h"
#include "support/OwnXServer.h"
#include "support/PaintedCells.h"
#include "support/Shots.h"
#include "support/WindowDrag.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"
#include "support/XInput.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QtTest>

#include <functional>
#include <numeric>

// How the file tables look as a user meets them, in the window as the program
// starts it on a screen of the test's own (VELMO_TEST_SCREEN, 1920 x 1080
// unless named; CTest runs it at 1366 x 768 too, and its times at 144 DPI), at
// the screen's own DPI (Xvfb's unless VELMO_TEST_DPI names one), with
// every input through the X server: the window shrunk and grown by its corner
// and maximised by its title bar's button, a column sized on its header, a
// header clicked to sort. Pictures go to build/screenshots/tablelooks/ (or
// VELMO_SHOTS_DIR).
namespace {
QString screenSize()
{
    return qEnvironmentVariable("VELMO_TEST_SCREEN", QStringLiteral("1920x1080"));
}

const char *const kNames[] = {"西湖10.jpg", "西湖2.jpg", "会议记录.docx", "年度总结报告.pdf", "IMG_0001.jpg"};

struct Page
{
    const char *button;
    const char *view;
};
Page pageOf(EmBusinessType emType)
{
    static const Page stPages[] = {{"btnPageFileRename", "renameFileView"},
                                   {"btnPageDirRename", "renameDirView"},
                                   {"btnPageChangeFileAttr", "changeFileAttrView"},
                                   {"btnPageChangeDirAttr", "changeDirAttrView"},
                                   {"btnPageExtractFileName", "extractFileNameView"},
                                   {"btnPageExtractDirName", "extractDirNameView"},
                                   {"btnPageCreateFile", "createFileView"}};
    return stPages[codeOf(emType) - 1];
}

QPoint centreOf(const QWidget *lpWidget)
{
    return lpWidget->mapToGlobal(lpWidget->rect().center());
}

// The widths of the columns before the stretched operation column.
QVector<int> shownWidths(const CQFileTableView *lpView)
{
    const QHeaderView *lpHeader = lpView->horizontalHeader();
    QVector<int> stWidths;
    for (int c = 0; c + 1 < lpHeader->count(); ++c)
        stWidths << lpHeader->sectionSize(c);
    return stWidths;
}

QString describe(const QVector<int> &stWidths)
{
    QStringList stParts;
    for (int nWidth : stWidths)
        stParts << QString::number(nWidth);
    return stParts.join(QLatin1Char(','));
}

// The header texts elided to fit their sections, as the header paints them.
QStringList elidedHeaders(const CQFileTableView *lpView)
{
    const CQFileTableHeaderView *lpHeader = lpView->fileHeader();
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(14);
    const QFontMetrics fm(font);
    QStringList stElided;
    for (int c = 0; c < lpHeader->count(); ++c) {
        const QString szText = lpHeader->model()->headerData(c, Qt::Horizontal).toString();
        const QRect stSection(lpHeader->sectionViewportPosition(c), 0, lpHeader->sectionSize(c), lpHeader->height());
        const HeaderSectionLayout stLayout = headerSectionLayout(stSection, szText, fm, lpHeader->iconSize(),
                                                                 lpHeader->showsSortIcon(c), Qt::ElideRight);
        if (stLayout.text != szText)
            stElided << szText;
    }
    return stElided;
}

// The widest a column can be made on the header: every other column at the
// minimum and the operation column's controls shown.
int widestColumn(const CQFileTableView *lpView)
{
    const int nOthers = lpView->horizontalHeader()->count() - 2;
    return lpView->viewport()->width() - FileTableWidths::operationWidth(lpView->mode()) -
           nOthers * FileTableWidths::kMinimumSection;
}

// A line of a time cell that holds its date, its clock or both, whole.
const QRegularExpression &wholeTimeLine()
{
    static const QRegularExpression s_stWhole(QStringLiteral("^(\\d{4}/\\d\\d/\\d\\d)?( ?\\d\\d:\\d\\d:\\d\\d)?$"));
    return s_stWhole;
}

// Calls fnCheck with each time cell of the view's rows and the lines painted
// in it; how many cells there were.
int forEachTimeCell(const CQFileTableView &stView, EmBusinessType emType,
                    const std::function<void(int, int, const QStringList &)> &fnCheck)
{
    int nTimes = 0;
    for (int nRow = 0; nRow < stView.model()->rowCount(); ++nRow) {
        for (int nColumn = 0; nColumn < stView.model()->columnCount(); ++nColumn) {
            if (!FileTableCells::isTimeColumn(emType, nColumn))
                continue;
            fnCheck(nRow, nColumn, paintedLines(stView, nRow, nColumn));
            ++nTimes;
        }
    }
    return nTimes;
}

// The width the view's style draws a cell's text in, as the table paints it:
// the style's text rectangle of the cell (its item padding taken off) for a
// text longer than any cell holds, less the margin the style keeps on either
// side of the text it draws there.
int textRoom(const CQFileTableView &stView, int nRow, int nColumn)
{
    QStyleOptionViewItem stCell;
    stCell.initFrom(&stView);
    stCell.font = stView.font();
    stCell.rect = stView.visualRect(stView.model()->index(nRow, nColumn));
    stCell.features = QStyleOptionViewItem::HasDisplay;
    stCell.text = QString(stCell.rect.width(), QLatin1Char('W'));
    stCell.widget = &stView;
    const QStyle *lpStyle = stView.style();
    const int nMargin = lpStyle->pixelMetric(QStyle::PM_FocusFrameHMargin, &stCell, &stView) + 1;
    return lpStyle->subElementRect(QStyle::SE_ItemViewItemText, &stCell, &stView).width() - 2 * nMargin;
}

// How many pixels of the image's column x are darker than nGrey.
int darkPixelsInColumn(const QImage &stImage, int x, int nGrey)
{
    int nDark = 0;
    for (int y = 0; y < stImage.height(); ++y)
        if (qGray(stImage.pixel(x, y)) < nGrey)
            ++nDark;
    return nDark;
}
} // namespace

class TestTableLooks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // First, at the size the window starts at, as a user's first click finds it.
    void noLineBesideTheAddButton();
    void timesReadWholeAtStart_data();
    void timesReadWholeAtStart();
    void maximisedAfterStart();
    void shrinkThenGrow_data();
    void shrinkThenGrow();
    void userWidthOutlastsShrinkAndGrow_data();
    void userWidthOutlastsShrinkAndGrow();
    void widenedColumnLeavesOperationShown_data();
    void widenedColumnLeavesOperationShown();
    void sortArrowShows_data();
    void sortArrowShows();
    void timesBreakBetweenDateAndClock_data();
    void timesBreakBetweenDateAndClock();

private:
    CQFileTableView *showPage(EmBusinessType emType);
    // Lists files (folders for the folder types) through the window's own add,
    // so that an extraction table's rows show the times read from the disk.
    void addEntries(EmBusinessType emType);
    void listRows(EmBusinessType emType);
    // The rows the other tests expect, after addEntries.
    void restoreRows(EmBusinessType emType);
    // Drags the window's bottom-right corner to stTarget (one past the corner).
    bool dragCornerTo(const QPoint &stTarget);
    // Drags the corner in to the window's smallest size and waits until the
    // table has narrowed with it (by over 100 pixels) and its header spans it.
    void shrinkToSmallest(CQFileTableView *lpView);
    // Drags the corner back out to m_stLarge and waits until the window is there.
    void growToLarge();
    bool dragOnHeader(CQFileTableView *lpView, int nColumn, int nDx);
    void checkDesignedWidths(CQFileTableView *lpView, EmBusinessType emType);
    void showLarge(EmBusinessType emType, CQFileTableView *&lpView);
    void shoot(const QString &szName, const QRect &stArea = QRect());

    std::unique_ptr<CWindowFixture> m_fixture;
    QTemporaryDir m_files;
    QString m_szScreen;
    QRect m_stStart; // where the window placed itself
    QRect m_stLarge; // the start, or as large as the screen lets where the start is the smallest
};

void TestTableLooks::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    m_szScreen = screenSize();
    m_fixture = std::make_unique<CWindowFixture>();
    QTRY_VERIFY(m_fixture->window()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->window()));
    m_stStart = m_fixture->window()->geometry();
    qInfo("screen %s, window %dx%d", qPrintable(m_szScreen), m_stStart.width(), m_stStart.height());
    // A window that starts at its smallest is drawn larger first, so that it can shrink.
    m_stLarge = m_stStart.width() > m_fixture->window()->minimumWidth() + 150
                    ? m_stStart
                    : QRect(m_stStart.topLeft(),
                            m_fixture->window()->screen()->availableGeometry().bottomRight() - QPoint(1, 1));
    QVERIFY(m_files.isValid());
    for (const char *szName : kNames) {
        QFile stFile(m_files.filePath(QString::fromUtf8(szName)));
        QVERIFY(stFile.open(QIODevice::WriteOnly));
    }
    for (const EmBusinessType emType : kBusinessTypes)
        listRows(emType);
}

void TestTableLooks::cleanupTestCase()
{
    m_fixture.reset();
}

void TestTableLooks::listRows(EmBusinessType emType)
{
    CFileTable &stTable = *operParamStore().table(emType);
    WorkerTestSupport::resetTable(stTable);
    if (emType == BusinessCreateFile)
        return;
    for (const char *szName : kNames)
        WorkerTestSupport::listEntry(stTable, m_files.filePath(QString::fromUtf8(szName)), QString::fromUtf8(szName));
}

// Switches to a business type's page with a click on its button, as a user does.
CQFileTableView *TestTableLooks::showPage(EmBusinessType emType)
{
    CFramelessWindow *lpWindow = m_fixture->window();
    auto *lpButton = m_fixture->requiredWidget<QPushButton>(pageOf(emType).button);
    // On a low window the switcher scrolls: the wheel brings the button into view.
    QWidget *lpSwitcher = lpButton->parentWidget()->parentWidget();
    const auto blShown = [lpButton] { return lpButton->visibleRegion().boundingRect().height() == lpButton->height(); };
    for (int i = 0; i < 20 && !blShown(); ++i) {
        const int nTop = lpButton->mapTo(lpSwitcher, QPoint(0, 0)).y();
        const int nScroll = lpButton->parentWidget()->mapTo(lpSwitcher, QPoint(0, 0)).y();
        XInput::wheel(centreOf(lpSwitcher), nTop < 0 ? -1 : 1);
        if (!QTest::qWaitFor(
                [&] { return lpButton->parentWidget()->mapTo(lpSwitcher, QPoint(0, 0)).y() != nScroll; }))
            break;
    }
    if (!lpButton->isChecked()) {
        if (!XInput::clickWidget(lpButton) || !QTest::qWaitFor([lpButton] { return lpButton->isChecked(); }))
            return nullptr;
    }
    if (emType == BusinessCreateFile && operParamStore().table(emType)->model()->rowCount() == 0) {
        // The creation table lists the files its rules would make in a folder.
        m_fixture->requiredWidget<QPushButton>("btnCreateFileSettingCustom")->click();
        m_fixture->pickerAnswers.enqueue({m_files.path()});
        lpWindow->selectCreateFileDstDir();
        m_fixture->requiredWidget<QSpinBox>("spinCreateFileNum")->setValue(3);
    }
    lpWindow->refreshOperationBar();
    return m_fixture->requiredWidget<CQFileTableView>(pageOf(emType).view);
}

bool TestTableLooks::dragCornerTo(const QPoint &stTarget)
{
    return dragWindowCornerTo(m_fixture->window(), stTarget);
}

void TestTableLooks::shrinkToSmallest(CQFileTableView *lpView)
{
    const CFramelessWindow *lpWindow = m_fixture->window();
    const int nWide = lpView->viewport()->width();
    QVERIFY(dragCornerTo(m_stStart.topLeft() + QPoint(lpWindow->minimumWidth(), lpWindow->minimumHeight())));
    QTRY_VERIFY(lpView->viewport()->width() < nWide - 100);
    QTRY_COMPARE(lpView->horizontalHeader()->length(), lpView->viewport()->width());
}

void TestTableLooks::growToLarge()
{
    QVERIFY(dragCornerTo(m_stLarge.bottomRight() + QPoint(1, 1)));
    QTRY_COMPARE(m_fixture->window()->geometry(), m_stLarge);
}

// Drags the right edge of a column's header section by about nDx pixels; the
// column follows up to the widest it can be.
bool TestTableLooks::dragOnHeader(CQFileTableView *lpView, int nColumn, int nDx)
{
    QHeaderView *lpHeader = lpView->horizontalHeader();
    const int nWidth = lpHeader->sectionSize(nColumn);
    const int nMost = widestColumn(lpView);
    const QPoint stEdge = lpHeader->mapToGlobal(
        QPoint(lpHeader->sectionViewportPosition(nColumn) + nWidth - 1, lpHeader->height() / 2));
    if (!XInput::moveTo(stEdge) || !XInput::press(stEdge))
        return false;
    bool blFollowed = true;
    for (int i = 1; i <= 3 && blFollowed; ++i) {
        XInput::moveTo(stEdge + QPoint(nDx * i / 3, 0));
        blFollowed =
            QTest::qWaitFor([&] { return qAbs(lpHeader->sectionSize(nColumn) - qMin(nMost, nWidth + nDx * i / 3)) <= 1; });
    }
    XInput::release();
    // The drag ends where the header has had the release.
    return QTest::qWaitFor([] { return QGuiApplication::mouseButtons() == Qt::NoButton; }) && blFollowed;
}

// The table's columns are at the widths laid out for its width (the designed
// widths wherever they fit), every header reads whole, and no scroll bar.
void TestTableLooks::checkDesignedWidths(CQFileTableView *lpView, EmBusinessType emType)
{
    QHeaderView *lpHeader = lpView->horizontalHeader();
    QTRY_VERIFY(lpView->isVisible());
    QTRY_VERIFY(lpView->model()->rowCount() > 0);
    QTRY_COMPARE(lpHeader->length(), lpView->viewport()->width());
    const QVector<int> stDesigned =
        FileTableWidths::designedWidths(emType, lpView->viewport()->width(), lpView->timeColumnWidth());
    const bool blRoom = std::accumulate(stDesigned.cbegin(), stDesigned.cend(), 0)
                            + FileTableWidths::operationWidth(emType)
                        <= lpView->viewport()->width();
    const QVector<int> stExpected = FileTableWidths::widthsFor(emType, lpView->viewport()->width(), lpView->userWidths(),
                                                               lpView->heldColumn(), lpView->timeColumnWidth());
    if (blRoom && lpView->userWidths().isEmpty())
        QCOMPARE(stExpected, stDesigned);
    QTRY_VERIFY2(shownWidths(lpView) == stExpected,
                 qPrintable(QStringLiteral("table %1 wide: columns %2, laid out for that width %3")
                                .arg(lpView->viewport()->width())
                                .arg(describe(shownWidths(lpView)), describe(stExpected))));
    QCOMPARE(elidedHeaders(lpView), QStringList());
    QTRY_COMPARE(lpView->horizontalScrollBar()->maximum(), 0);
}

// The window drawn large by its corner (where it is not), and a table shown
// there at its designed widths.
void TestTableLooks::showLarge(EmBusinessType emType, CQFileTableView *&lpView)
{
    CFramelessWindow *lpWindow = m_fixture->window();
    if (lpWindow->geometry() != m_stLarge)
        QVERIFY(dragCornerTo(m_stLarge.bottomRight() + QPoint(1, 1)));
    QTRY_COMPARE(lpWindow->geometry(), m_stLarge);
    lpView = showPage(emType);
    QVERIFY(lpView);
    checkDesignedWidths(lpView, emType);
}

void TestTableLooks::shoot(const QString &szName, const QRect &stArea)
{
    const QRect stGrab = stArea.isNull() ? m_fixture->window()->frameGeometry() : stArea;
    const QImage stShot = shownScreen(stGrab);
    QVERIFY(!stShot.isNull());
    QVERIFY(stShot.save(shotsDir(QStringLiteral("tablelooks")) + QStringLiteral("/%1_%2.png").arg(m_szScreen, szName)));
}

// On a small screen the window starts small; maximised, every table spreads
// its columns back out to their designed widths, not only its last column.
void TestTableLooks::maximisedAfterStart()
{
    CFramelessWindow *lpWindow = m_fixture->window();
    QCOMPARE(lpWindow->geometry(), m_stStart);
    // Each table laid out once at the start size.
    for (const EmBusinessType emType : kBusinessTypes) {
        CQFileTableView *lpView = showPage(emType);
        QVERIFY(lpView);
        QTRY_VERIFY(lpView->isVisible());
        QTRY_COMPARE(lpView->horizontalHeader()->length(), lpView->viewport()->width());
    }
    shoot(QStringLiteral("start"));
    QVERIFY(XInput::clickWidget(m_fixture->requiredWidget<QPushButton>("btnMax")));
    QTRY_COMPARE(lpWindow->geometry(), lpWindow->screen()->availableGeometry());
    for (const EmBusinessType emType : kBusinessTypes) {
        CQFileTableView *lpView = showPage(emType);
        QVERIFY(lpView);
        checkDesignedWidths(lpView, emType);
        if (QTest::currentTestFailed())
            shoot(QStringLiteral("maximised_type%1_failed").arg(int(emType)));
        QVERIFY2(!QTest::currentTestFailed(), qPrintable(QStringLiteral("type %1").arg(int(emType))));
        if (emType == BusinessRenameFile)
            shoot(QStringLiteral("maximised"));
    }
    // Restored by the same button, back where it started.
    QVERIFY(XInput::clickWidget(m_fixture->requiredWidget<QPushButton>("btnMax")));
    QTRY_COMPARE(lpWindow->geometry(), m_stStart);
}

void TestTableLooks::shrinkThenGrow_data()
{
    QTest::addColumn<int>("type");
    for (const EmBusinessType emType : kBusinessTypes)
        QTest::addRow("type %d", codeOf(emType)) << codeOf(emType);
}

// The window shrunk by its corner to its smallest, then drawn back out: the
// table's columns narrow with it, and come back to their designed widths.
// (Where the window starts at its smallest, it is drawn larger first.)
void TestTableLooks::shrinkThenGrow()
{
    const EmBusinessType type = fetchBusinessType();
    CQFileTableView *lpView = nullptr;
    showLarge(type, lpView);
    if (QTest::currentTestFailed())
        return;
    const QVector<int> stWide = shownWidths(lpView);

    shrinkToSmallest(lpView);
    if (QTest::currentTestFailed())
        return;
    // The shrink did narrow the columns, or there is nothing to grow back.
    QTRY_VERIFY2(shownWidths(lpView).first() < stWide.first(), qPrintable(describe(shownWidths(lpView))));
    // The scroll bar's range follows the columns' layout, a step later.
    QTRY_COMPARE(lpView->horizontalScrollBar()->maximum(), 0);
    shoot(QStringLiteral("type%1_shrunk").arg(codeOf(type)));

    growToLarge();
    if (QTest::currentTestFailed())
        return;
    checkDesignedWidths(lpView, type);
    QCOMPARE(shownWidths(lpView), stWide);
    shoot(QStringLiteral("type%1_grown").arg(codeOf(type)));
}

void TestTableLooks::addEntries(EmBusinessType emType)
{
    CFramelessWindow *lpWindow = m_fixture->window();
    WorkerTestSupport::resetTable(*operParamStore().table(emType));
    QStringList stPaths;
    for (const char *szName : kNames)
        stPaths << m_files.filePath(QString::fromUtf8(szName));
    if (listsFolders(emType)) {
        stPaths = QStringList{m_files.filePath(QStringLiteral("相册")), m_files.filePath(QStringLiteral("报告"))};
        for (const QString &szFolder : qAsConst(stPaths))
            QVERIFY(QDir().mkpath(szFolder));
    }
    lpWindow->addPaths(stPaths, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(!lpWindow->parseProgress()->isRunning(), 30000);
    QTRY_COMPARE(operParamStore().table(emType)->proxy()->rowCount(), stPaths.size());
}

void TestTableLooks::restoreRows(EmBusinessType emType)
{
    for (const QString &szFolder : {QStringLiteral("相册"), QStringLiteral("报告")})
        QDir(m_files.filePath(szFolder)).removeRecursively();
    listRows(emType);
}

void TestTableLooks::timesReadWholeAtStart_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("extract file names") << int(BusinessExtractFile);
    QTest::newRow("extract folder names") << int(BusinessExtractDir);
}

// At the size the window starts at, its columns at their designed widths,
// every time of the extraction table reads whole: its date and its clock, in
// the lines its row holds, each line within the room the view's style leaves
// the cell's text, measured in the view's own font on the screen's DPI (a
// last digit was cut: 2026/12/17 read 2026/12/1).
void TestTableLooks::timesReadWholeAtStart()
{
    const EmBusinessType type = fetchBusinessType();
    QCOMPARE(m_fixture->window()->geometry(), m_stStart);
    CQFileTableView *lpView = showPage(type);
    QVERIFY(lpView);
    addEntries(type);
    if (QTest::currentTestFailed())
        return;
    checkDesignedWidths(lpView, type);
    shoot(QStringLiteral("type%1_times_start").arg(codeOf(type)));
    const QFontMetrics stMetrics(lpView->font());
    const int nTimes = forEachTimeCell(*lpView, type, [&](int nRow, int nColumn, const QStringList &stLines) {
        const int nRoom = textRoom(*lpView, nRow, nColumn);
        for (const QString &szLine : stLines) {
            QVERIFY2(wholeTimeLine().match(szLine.trimmed()).hasMatch(), qPrintable(stLines.join(QLatin1Char('|'))));
            // A space where the line breaks takes no room.
            const QString szShown = szLine.trimmed();
            QVERIFY2(stMetrics.horizontalAdvance(szShown) <= nRoom,
                     qPrintable(QStringLiteral("%1: %2 px in %3 px of a column %4 px wide")
                                    .arg(szShown)
                                    .arg(stMetrics.horizontalAdvance(szShown))
                                    .arg(nRoom)
                                    .arg(lpView->columnWidth(nColumn))));
        }
        // Date and clock both, not one of them with the other under the row.
        QVERIFY2(stLines.join(QLatin1Char(' ')).simplified().size() == 19, qPrintable(stLines.join(QLatin1Char('|'))));
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(nTimes, 2 * lpView->model()->rowCount());
    restoreRows(type);
}

void TestTableLooks::timesBreakBetweenDateAndClock_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("file times") << int(BusinessFileTime);
    QTest::newRow("folder times") << int(BusinessDirTime);
    QTest::newRow("extract file names") << int(BusinessExtractFile);
    QTest::newRow("extract folder names") << int(BusinessExtractDir);
}

// The window shrunk by its corner to its smallest: a time too wide for its
// cell goes on two lines, its date over its clock, never broken inside a number.
void TestTableLooks::timesBreakBetweenDateAndClock()
{
    const EmBusinessType type = fetchBusinessType();
    CQFileTableView *lpView = nullptr;
    showLarge(type, lpView);
    if (QTest::currentTestFailed())
        return;
    if (!isTimeBusiness(type))
        addEntries(type);
    if (QTest::currentTestFailed())
        return;
    shrinkToSmallest(lpView);
    if (QTest::currentTestFailed())
        return;

    // Each time column narrowed on its header, as a user does, until a time
    // no longer fits on one line.
    for (int nColumn = 0; nColumn < lpView->model()->columnCount(); ++nColumn) {
        if (!FileTableCells::isTimeColumn(type, nColumn))
            continue;
        while (paintedLines(*lpView, 0, nColumn).size() < 2
               && lpView->horizontalHeader()->sectionSize(nColumn) > FileTableWidths::kMinimumSection + 8)
            QVERIFY(dragOnHeader(lpView, nColumn, -8));
    }

    const int nTimes = forEachTimeCell(*lpView, type, [&](int, int nColumn, const QStringList &stLines) {
        QVERIFY2(stLines.size() == 2, qPrintable(stLines.join(QLatin1Char('|'))
                                                 + QStringLiteral(" in %1 px").arg(lpView->columnWidth(nColumn))));
        for (const QString &szLine : stLines)
            QVERIFY2(wholeTimeLine().match(szLine.trimmed()).hasMatch(), qPrintable(stLines.join(QLatin1Char('|'))));
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(nTimes, 2 * lpView->model()->rowCount());
    shoot(QStringLiteral("type%1_times_shrunk").arg(codeOf(type)));
    growToLarge();
    if (QTest::currentTestFailed())
        return;
    restoreRows(type);
}

void TestTableLooks::userWidthOutlastsShrinkAndGrow_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("dx");
    QTest::newRow("rename files, new name widened") << 1 << 1 << 60;
    QTest::newRow("extract file names, name narrowed") << 5 << 0 << -50;
}

// A column the user sized on the header keeps that width through a shrink
// and a grow of the window; the others go back to their designed widths.
void TestTableLooks::userWidthOutlastsShrinkAndGrow()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(int, column);
    QFETCH(int, dx);
    CQFileTableView *lpView = nullptr;
    showLarge(type, lpView);
    if (QTest::currentTestFailed())
        return;
    const int nDesigned = lpView->horizontalHeader()->sectionSize(column);
    QVERIFY(dragOnHeader(lpView, column, dx));
    const int nUser = lpView->horizontalHeader()->sectionSize(column);
    QVERIFY(qAbs(nUser - (nDesigned + dx)) <= 1);
    QCOMPARE(lpView->userWidths().value(column), nUser);
    QCOMPARE(lpView->userWidths().size(), 1);

    shrinkToSmallest(lpView);
    if (QTest::currentTestFailed())
        return;
    growToLarge();
    if (QTest::currentTestFailed())
        return;
    checkDesignedWidths(lpView, type);
    QCOMPARE(lpView->horizontalHeader()->sectionSize(column), nUser);
    shoot(QStringLiteral("type%1_user_width").arg(codeOf(type)));
}

void TestTableLooks::widenedColumnLeavesOperationShown_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("pastMinimum"); // dragged past where the others reach their minimum
    QTest::newRow("rename files, new name") << 1 << 1 << false;
    QTest::newRow("file times, name") << 3 << 0 << false;
    QTest::newRow("extract file names, path") << 5 << 2 << false;
    QTest::newRow("rename files, original name, past the others' minimum") << 1 << 0 << true;
}

// A column widened on its header past the room the operation column spares:
// the other columns give way, the widened one keeps the width it was dragged
// to (up to what the others leave at their minimum), and the operation
// column's controls stay in view without a scroll bar.
void TestTableLooks::widenedColumnLeavesOperationShown()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(int, column);
    QFETCH(bool, pastMinimum);
    CQFileTableView *lpView = nullptr;
    showLarge(type, lpView);
    if (QTest::currentTestFailed())
        return;
    QHeaderView *lpHeader = lpView->horizontalHeader();
    const int nLast = lpHeader->logicalIndex(lpHeader->count() - 1);
    const int nOperation = FileTableWidths::operationWidth(type);
    const QVector<int> stBefore = shownWidths(lpView);
    int nGive = 0;
    for (int c = 0; c < stBefore.size(); ++c)
        if (c != column)
            nGive += stBefore[c] - FileTableWidths::kMinimumSection;
    const int nSpare = lpHeader->sectionSize(nLast) - nOperation;
    const int nDx = nSpare + (pastMinimum ? nGive + 150 : qMin(120, nGive - 10));
    const int nEdge = lpHeader->mapToGlobal(QPoint(lpHeader->sectionViewportPosition(column) + stBefore[column], 0)).x();
    if (nEdge + nDx >= m_fixture->window()->screen()->geometry().right())
        QSKIP("the screen is too narrow for this drag");
    QVERIFY(dragOnHeader(lpView, column, nDx));

    const int nWanted = qMin(stBefore[column] + nDx, widestColumn(lpView));
    QTRY_VERIFY2(qAbs(lpHeader->sectionSize(column) - nWanted) <= 1,
                 qPrintable(QStringLiteral("column %1 wide, dragged to %2").arg(lpHeader->sectionSize(column)).arg(nWanted)));
    QCOMPARE(lpView->userWidths().value(column), lpHeader->sectionSize(column));
    QTRY_COMPARE(lpHeader->length(), lpView->viewport()->width());
    QTRY_COMPARE(lpView->horizontalScrollBar()->maximum(), 0);
    const QVector<int> stAfter = shownWidths(lpView);
    for (int c = 0; c < stAfter.size(); ++c) {
        if (c == column)
            continue;
        QVERIFY2(stAfter[c] <= stBefore[c] && stAfter[c] >= FileTableWidths::kMinimumSection,
                 qPrintable(describe(stBefore) + QStringLiteral(" -> ") + describe(stAfter)));
        if (pastMinimum)
            QCOMPARE(stAfter[c], FileTableWidths::kMinimumSection);
    }
    QVERIFY(lpHeader->sectionSize(nLast) >= nOperation);

    // The first row's operation controls lie in the table and are drawn.
    const QRect stCell = lpView->visualRect(lpView->model()->index(0, nLast));
    const QVector<FileTableCells::ControlRect> stControls = FileTableCells::operationControls(type, stCell);
    QVERIFY(!stControls.isEmpty());
    const QRect stControl = stControls.last().rect;
    QVERIFY2(lpView->viewport()->rect().contains(stControl), "the operation controls are out of view");
    shoot(QStringLiteral("type%1_col%2_widened").arg(codeOf(type)).arg(column));
    const QImage stShown = shownScreen(QRect(lpView->viewport()->mapToGlobal(stControl.topLeft()), stControl.size()));
    QVERIFY(!stShown.isNull());
    int nInk = 0;
    for (int x = 0; x < stShown.width(); ++x)
        nInk += darkPixelsInColumn(stShown, x, 230);
    QVERIFY2(nInk > 0, "no control drawn");

    // The table's own layout again, for the tests after this one.
    lpView->resetColumnWidths();
    lpView->viewport()->update();
    QTRY_VERIFY(lpView->userWidths().isEmpty());
}

void TestTableLooks::sortArrowShows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("column");
    QTest::newRow("rename files, original name") << 1 << 0;
    QTest::newRow("rename folders, location") << 2 << 2;
    QTest::newRow("file times, name") << 3 << 0;
    QTest::newRow("extract file names, name") << 5 << 0;
}

// A click on a header sorts by that column and its arrow shows the order; a
// second click turns the order round and the arrow with it.
void TestTableLooks::sortArrowShows()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(int, column);
    CQFileTableView *lpView = showPage(type);
    QVERIFY(lpView);
    QTRY_VERIFY(lpView->isVisible());
    QTRY_VERIFY(lpView->model()->rowCount() > 0);
    CQFileTableHeaderView *lpHeader = lpView->fileHeader();
    QImage stArrows[2];
    for (const Qt::SortOrder emOrder : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        // The second click a little aside from the first: not a double click.
        const int nOnText = emOrder == Qt::AscendingOrder ? 14 : 30;
        QVERIFY(XInput::click(lpHeader->mapToGlobal(
            QPoint(lpHeader->sectionViewportPosition(column) + nOnText, lpHeader->height() / 2))));
        QTRY_COMPARE(lpHeader->sortIndicatorSection(), column);
        QTRY_COMPARE(lpHeader->sortIndicatorOrder(), emOrder);
        QTRY_VERIFY(lpHeader->showsSortIcon(column));
        for (int c = 0; c < lpHeader->count(); ++c)
            QCOMPARE(lpHeader->showsSortIcon(c), c == column);
        // The rows stand in that order, names in natural order (西湖2 before 西湖10).
        QStringList stShown;
        for (int r = 0; r < lpView->model()->rowCount(); ++r)
            stShown << lpView->model()->index(r, column).data().toString();
        QStringList stSorted = stShown;
        std::stable_sort(stSorted.begin(), stSorted.end(), naturalLessThan);
        if (emOrder == Qt::DescendingOrder)
            std::reverse(stSorted.begin(), stSorted.end());
        QCOMPARE(stShown, stSorted);
        // The arrow is on the screen, right of the column's text.
        const HeaderSectionLayout stLayout = headerSectionLayout(
            QRect(lpHeader->sectionViewportPosition(column), 0, lpHeader->sectionSize(column), lpHeader->height()),
            lpHeader->model()->headerData(column, Qt::Horizontal).toString(),
            QFontMetrics([] {
                QFont font(QStringLiteral("Microsoft YaHei"));
                font.setPixelSize(14);
                return font;
            }()),
            lpHeader->iconSize(), true, Qt::ElideRight);
        QTRY_VERIFY(!shownScreen(QRect(lpHeader->mapToGlobal(stLayout.iconRect.topLeft()), stLayout.iconRect.size()))
                         .isNull());
        const QImage stIcon =
            shownScreen(QRect(lpHeader->mapToGlobal(stLayout.iconRect.topLeft()), stLayout.iconRect.size()));
        int nInk = 0;
        for (int x = 0; x < stIcon.width(); ++x)
            nInk += darkPixelsInColumn(stIcon, x, 210) > 0 ? 1 : 0;
        QVERIFY2(nInk >= 4, "no arrow drawn");
        stArrows[emOrder == Qt::AscendingOrder ? 0 : 1] = stIcon;
        const QRect stHeader(lpHeader->mapToGlobal(QPoint(0, 0)), lpHeader->size());
        shoot(QStringLiteral("sort_type%1_col%2_%3")
                  .arg(codeOf(type))
                  .arg(column)
                  .arg(emOrder == Qt::AscendingOrder ? QStringLiteral("up") : QStringLiteral("down")),
              stHeader.adjusted(0, 0, 0, 3 * 53));
    }
    // Up and down are different pictures.
    QVERIFY(stArrows[0] != stArrows[1]);
}

// The empty 文件夹重命名 page shows its add buttons (the large one in the
// list and the one in the list's title) on a plain background: nothing draws
// a line beside them.
// The first start's empty pages: the switch to folders hides the add-files
// button, and what was under it is drawn again whole.
void TestTableLooks::noLineBesideTheAddButton()
{
    QCOMPARE(m_fixture->window()->geometry(), m_stStart);
    WorkerTestSupport::resetTable(*operParamStore().table(BusinessRenameFile));
    WorkerTestSupport::resetTable(*operParamStore().table(BusinessRenameDir));
    QVERIFY(showPage(BusinessRenameFile));
    QTRY_VERIFY(m_fixture->requiredWidget<QPushButton>("btnAddFile")->isVisible());
    CQFileTableView *lpView = showPage(BusinessRenameDir);
    QVERIFY(lpView);
    auto *lpDrag = m_fixture->requiredWidget<QPushButton>("btnDragDir");
    auto *lpAdd = m_fixture->requiredWidget<QPushButton>("btnAddDir");
    QTRY_VERIFY(lpDrag->isVisible());
    QVERIFY(lpAdd->isVisible());
    QVERIFY(!lpView->isVisible());
    shoot(QStringLiteral("empty_folders_page"));
    // From the list's left edge to just before the large button, and from the
    // file count to just before the title's button, over each button's height.
    const struct {
        const QWidget *lpFrom;
        bool blFromRight;
        const QPushButton *lpButton;
    } stAreas[] = {{m_fixture->requiredWidget<QWidget>("divFileList"), false, lpDrag},
                   {m_fixture->requiredWidget<QWidget>("labelFileCount"), true, lpAdd}};
    for (const auto &stArea : stAreas) {
        const QPoint stFrom = stArea.lpFrom->mapToGlobal(QPoint(stArea.blFromRight ? stArea.lpFrom->width() : 0, 0));
        const QPoint stButton = stArea.lpButton->mapToGlobal(QPoint(0, 0));
        const QRect stBeside(QPoint(stFrom.x(), stButton.y()),
                             QPoint(stButton.x() - 1, stButton.y() + stArea.lpButton->height() - 1));
        QVERIFY(stBeside.width() > 20);
        const QImage stShown = shownScreen(stBeside);
        QVERIFY(!stShown.isNull());
        shoot(QStringLiteral("empty_folders_beside_%1").arg(stArea.lpButton->objectName()),
              stBeside.adjusted(0, -20, stArea.lpButton->width() / 2, 20));
        for (int x = 0; x < stShown.width(); ++x)
            QVERIFY2(darkPixelsInColumn(stShown, x, 160) < stShown.height() / 4,
                     qPrintable(QStringLiteral("a dark line %1 pixels left of %2")
                                    .arg(stShown.width() - x)
                                    .arg(stArea.lpButton->objectName())));
    }
    listRows(BusinessRenameFile);
    listRows(BusinessRenameDir);
}

int main(int argc, char *argv[])
{
    return runOnOwnXServer(argc, argv, {screenSize() + QStringLiteral("x24"), qEnvironmentVariableIntValue("VELMO_TEST_DPI")}, [&] {
        TestTableLooks tc;
        QTEST_SET_MAIN_SOURCE_PATH
        return QTest::qExec(&tc, argc, argv);
    });
}

#include "tst_tablelooks_gui.moc"
