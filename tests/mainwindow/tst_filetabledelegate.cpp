/*
 * Checks the text, icons, mouse handling and painting of the file table's cells. Most tests call
 * the FileTableCells functions directly with rows of data, so they need neither a view nor a
 * model. Those about the mouse and the painted result build a Table, a real view with its delegate
 * and model, then send it events or read pixels from a grabbed image. Painting also depends on the
 * shared parameter store, which a test fills before it builds its Table and which cleanup()
 * empties again, so that no test sees another's run id or rule file.
 */
#include "CQFileTableItemDelegate.h"
#include "CQFileRowStore.h"
#include "CQFileTableView.h"
#include "FileTableCells.h"
#include "FileTableLayout.h"
#include "NameLimits.h"
#include "OperParamStore.h"
#include "support/BusinessTypeRows.h"
#include "support/Shots.h"

#include <QDir>
#include <QHeaderView>
#include <QPainter>
#include <QSignalSpy>
#include <QTextLayout>
#include <QtTest>

using namespace FileTableCells;
namespace Layout = FileTableLayout;

// QtTest keeps the values of a data column in a QVariant, so an enum used in addColumn and QFETCH
// has to be a declared metatype. The macro must stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(FileTableCells::EmStatusIcon)
Q_DECLARE_METATYPE(FileTableCells::EmControl)

namespace {

// A view of one business type with its own delegate over a model of nRows rows.
struct Table
{
    // The order of the members matters. The model is declared before the view and so is destroyed
    // after it, and the view already exists when its address goes to the delegate's constructor.
    CQFileRowStore model;
    CQFileTableView view;
    CQFileTableItemDelegate *delegate;

    // Sets the view up in the order a paint needs: type, columns, rows, model, delegate, size.
    // Only then does it force a first paint and replace the widths which that paint gave the
    // columns.
    Table(EmBusinessType nType, int nRows)
        : delegate(new CQFileTableItemDelegate(&view))
    {
        view.setMode(nType);
        model.setColumnCount(Layout::columnCount(nType));
        model.insertRows(0, nRows);
        view.setModel(&model);
        view.setItemDelegate(delegate);
        view.resize(900, 400);
        view.verticalHeader()->setDefaultSectionSize(53);
        view.grab(); // the first paint lays out the type's default widths
        // Equal widths of 150 hold three controls of 30 pixels and still leave free space to their
        // right. Set before the grab, they would be lost to the default widths.
        for (int c = 0; c < model.columnCount(); ++c)
            view.setColumnWidth(c, 150);
    }

    // The operation cell is in the last column for each type, so the column follows from the
    // model's column count and not from a constant per type.
    QModelIndex operation(int nRow) const { return model.index(nRow, model.columnCount() - 1); }
    QStyleOptionViewItem optionAt(const QModelIndex &index) const
    {
        // Only the rectangle is filled in; it comes from the view, so it is in viewport
        // coordinates like the event positions worked out from it.
        QStyleOptionViewItem option;
        option.rect = view.visualRect(index);
        return option;
    }
    // Sends an event at the centre of the nth control of a row's operation cell.
    void sendAt(QEvent::Type emType, int nRow, int nControl)
    {
        // The event goes straight to the delegate, so the window need not be shown and the cell
        // need not be scrolled into sight. nControl counts from 0: with controls of 30 pixels,
        // number 2 is hit 75 pixels from the cell's left edge. A number past the last control
        // gives a point beside the controls.
        const QModelIndex index = operation(nRow);
        const QStyleOptionViewItem option = optionAt(index);
        const QPoint pos(option.rect.x() + nControl * kControlSize + kControlSize / 2, option.rect.center().y());
        QMouseEvent event(emType, pos, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        delegate->editorEvent(&event, &model, option, index);
    }
};

} // namespace

// QtTest runs the private slots as tests in the order of their declaration. A slot whose name ends
// in _data fills the table for the slot of the same name without the ending, which then runs once
// per row.
class TestFileTableDelegate : public QObject
{
    Q_OBJECT

private slots:
    // QtTest knows this name and calls the slot after each test function, and after each row of
    // one with data, even when a check has failed and left the test early.
    void cleanup();
    void statusCell_data();
    void statusCell();
    void expectedNameFailure_data();
    void expectedNameFailure();
    void expectedRenameFailure_data();
    void expectedRenameFailure();
    void shownTime_data();
    void shownTime();
    void wrapBreaksInsideWords_data();
    void wrapBreaksInsideWords();
    void fittedKeepsStartAndEnd_data();
    void fittedKeepsStartAndEnd();
    void controlAt_data();
    void controlAt();
    void matchKeyAndPill();
    void hoverAndPressRequests_data();
    void hoverAndPressRequests();
    void matchPillPainted_data();
    void matchPillPainted();
    void hoverFrame_data();
    void hoverFrame();
    void mixedRowsScreenshot();
};

void TestFileTableDelegate::cleanup()
{
    // This is the record shared by the whole process, not a copy. matchPillPainted() leaves the
    // address of one of its local variables in ruleFileBooks, so the books have to be cleared
    // before another test paints.
    OperParam &rec = renameFileParam();
    rec.ruleFileBooks.clear();
    rec.ruleFileType = EmRuleType::ByOrder;
    rec.ruleFileNameIndex.clear();
    rec.runId = 0;
    // The type belongs to the store and not to the rename record, so it has to be reset
    // separately.
    operParamStore().businessType = BusinessNone;
}

// A status counts only together with the run that set it. Status 2 with run 7 is a success of the
// current run, while the same 2 with run 6 is old and shows as "Pending" again, without an icon
// and without the worker's text.
void TestFileTableDelegate::statusCell_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<uint>("runId");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<EmStatusIcon>("icon");
    QTest::addColumn<QString>("expected"); // how the next run will fail the row
    QTest::addColumn<QString>("own");      // the worker's own text of the cell
    // The current run is 7.
    QTest::newRow("pending in this run") << 1 << 7u << 1 << "Pending" << EmStatusIcon::None << "" << "own";
    QTest::newRow("success of an earlier run") << 2 << 6u << 1 << "Pending" << EmStatusIcon::None << "" << "own";
    QTest::newRow("failure of an earlier run") << 3 << 6u << 3 << "Pending" << EmStatusIcon::None << "" << "own";
    QTest::newRow("renamed file") << 2 << 7u << 1 << "Rename succeeded" << EmStatusIcon::Finish << "" << "";
    // A copy's row says where the copy went.
    QTest::newRow("copied") << 2 << 7u << 1 << "copied into /x" << EmStatusIcon::Finish << "" << "copied into /x";
    QTest::newRow("renamed folder") << 2 << 7u << 2 << "Rename succeeded" << EmStatusIcon::Finish << "" << "";
    // Here the fixed text wins although the worker left one of its own, unlike the extracted and
    // created rows below, which show the worker's text.
    QTest::newRow("times changed") << 2 << 7u << 4 << "Modify succeeded" << EmStatusIcon::Finish << "" << "own";
    QTest::newRow("extracted") << 2 << 7u << 5 << "own" << EmStatusIcon::Finish << "" << "own";
    QTest::newRow("created") << 2 << 7u << 7 << "own" << EmStatusIcon::Finish << "" << "own";
    QTest::newRow("failed") << 3 << 7u << 1 << "own" << EmStatusIcon::Notice << "" << "own";
    QTest::newRow("no longer listed") << 4 << 7u << 1 << "own" << EmStatusIcon::None << "" << "own";
    // A failure to come shows instead of "Pending", never over a run's result.
    QTest::newRow("pending, will fail") << 1 << 7u << 1 << "will fail" << EmStatusIcon::Notice << "will fail" << "own";
    QTest::newRow("earlier run, will fail") << 2 << 6u << 7 << "will fail" << EmStatusIcon::Notice << "will fail" << "own";
    QTest::newRow("renamed, would fail now") << 2 << 7u << 1 << "Rename succeeded" << EmStatusIcon::Finish
                                             << "will fail" << "";
}

void TestFileTableDelegate::statusCell()
{
    QFETCH(int, status);
    QFETCH(uint, runId);
    const EmBusinessType type = fetchBusinessType();
    QFETCH(QString, text);
    QFETCH(EmStatusIcon, icon);
    QFETCH(QString, expected);
    QFETCH(QString, own);
    // The literal 7 is the current run, against which the runId of each row is compared.
    const StatusCell stCell = FileTableCells::statusCell(status, runId, 7, type, own, expected);
    QCOMPARE(stCell.text, text);
    QCOMPARE(stCell.icon, icon);
    // The pending flag goes with the shown text, not with the status: a row still waiting for its
    // run but expected to fail shows its failure, and the flag is then false.
    QCOMPARE(stCell.pending, text == QLatin1String("Pending"));
}

// An empty text means that no failure is expected. The verdict depends on the old name as well as
// the new one: ".profile" may become ".bashrc" because it had no base before, while "员工名单.txt" may
// not shrink to ".txt".
void TestFileTableDelegate::expectedNameFailure_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("dir");
    QTest::addColumn<QString>("folder"); // the folder the entry goes to
    QTest::addColumn<QString>("text");
    const QString noBase = QStringLiteral("The new name cannot be an extension alone");
    const QString hidden = QStringLiteral("A new name beginning with a dot would hide the entry");
    const QString home = QDir::homePath();
    QTest::newRow("base emptied") << 1 << "员工名单.txt" << ".txt" << false << home << noBase;
    QTest::newRow("base kept") << 1 << "员工名单.txt" << "名单.txt" << false << home << "";
    QTest::newRow("own empty base") << 1 << ".profile" << ".bashrc" << false << home << "";
    // The base here is ".b", which is not empty, so the message is the one about hiding the entry
    // and not the one about a bare extension.
    QTest::newRow("base with a dot") << 1 << "a.b.txt" << ".b.txt" << false << home << hidden;
    QTest::newRow("folder with a leading dot") << 2 << "d" << ".d" << true << home << hidden;
    QTest::newRow("hidden folder renamed") << 2 << ".d" << ".e" << true << home << "";
    QTest::newRow("blank creation cell") << 7 << "" << ".docx" << false << home << noBase;
    QTest::newRow("creation") << 7 << "" << "a.docx" << false << home << "";
    QTest::newRow("no name yet") << 1 << "员工名单.txt" << "" << false << home << "";
    QTest::newRow("export rows never") << 5 << "员工名单.txt" << ".txt" << false << home << "";
    // Lengths in bytes: a name of the file system's 255, a path of the system's 4095.
    const QString longName = QString(90, QChar(0x540d)) + ".txt";
    // Each of these characters takes 3 bytes in UTF-8, so the name has 90 * 3 + 4 = 274 bytes,
    // over the limit of 255, though it is only 94 characters long.
    QTest::newRow("90 Chinese characters") << 1 << "a.txt" << longName << false << home << "Name is too long";
    QTest::newRow("90 Chinese characters, created") << 7 << "" << longName << false << home << "Name is too long";
    // The folder has 3990 bytes with its leading slash. A separator and a name of 104 bytes make
    // 3990 + 1 + 104 = 4095, which still fits; one more letter in the name gives 4096 and fails.
    // Both names are far below 255 bytes, so only the path can be at fault.
    const QString deep = "/" + QString(3989, 'd');
    QTest::newRow("path of 4095 bytes") << 1 << "a.txt" << QString(100, 'n') + ".txt" << false << deep << "";
    QTest::newRow("path of 4096 bytes") << 1 << "a.txt" << QString(101, 'n') + ".txt" << false << deep
                                        << "File path is too long";
}

void TestFileTableDelegate::expectedNameFailure()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(bool, dir);
    QFETCH(QString, folder);
    // A new object for each row, so that no result can rest on what an earlier row left in it.
    CNameLimits limits;
    // QTEST compares the result with the current row's value in the column named here, so "text"
    // needs no QFETCH.
    QTEST(FileTableCells::expectedNameFailure(type, oldName, newName, dir, folder, &limits), "text");
}

// The entry is /home/u/aux in each row, and only the mode, target folder and new name vary. The
// bare names "aux" and "nul" are refused as new names, while "aux.txt" passes.
void TestFileTableDelegate::expectedRenameFailure_data()
{
    QTest::addColumn<int>("mode"); // 0 in place, 1 move, 2 copy
    QTest::addColumn<QString>("folder"); // where the entry goes; it is /home/u/aux
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("text");
    const QString bad = QStringLiteral("Incorrect file name");
    // A rename or move onto its own path needs nothing done, whatever the name holds.
    QTest::newRow("renamed to itself") << 0 << "/home/u" << "aux" << "";
    QTest::newRow("moved into its own folder") << 1 << "/home/u" << "aux" << "";
    QTest::newRow("moved elsewhere") << 1 << "/home/v" << "aux" << bad;
    // The folder and name are those of the entry itself, as in the first row, but a copy has to
    // create a second entry, so the name is checked after all.
    QTest::newRow("copied beside itself") << 2 << "/home/u" << "aux" << bad;
    QTest::newRow("renamed") << 0 << "/home/u" << "nul" << bad;
    QTest::newRow("renamed to a hidden name") << 0 << "/home/u" << ".aux" << "A new name beginning with a dot would hide the entry";
    QTest::newRow("renamed to a plain name") << 0 << "/home/u" << "aux.txt" << "";
}

void TestFileTableDelegate::expectedRenameFailure()
{
    QFETCH(int, mode);
    QFETCH(QString, folder);
    QFETCH(QString, newName);
    CNameLimits limits;
    // The mode column holds plain numbers, which fromCode turns into the enum. The source path is
    // fixed, so whether source and target are the same depends on folder and newName alone.
    QTEST(FileTableCells::expectedRenameFailure(BusinessRenameFile, fromCode<EmSaveAsType>(mode),
                                                QStringLiteral("/home/u/aux"), newName, false, folder, &limits),
          "text");
}

// The year alone tells which of the three times was chosen. A typed time wins only while its stamp
// equals the record's current stamp; otherwise the rule's time is shown if the rule sets one, and
// the file's own time if not.
void TestFileTableDelegate::shownTime_data()
{
    QTest::addColumn<QVariant>("stamp");
    QTest::addColumn<bool>("ruleSets");
    QTest::addColumn<bool>("hasFileTime");
    QTest::addColumn<QString>("shown");
    // The record's current stamp is 4; typed 2001, rule 2002, file 2003.
    QTest::newRow("typed after the last run") << QVariant(4) << true << true << "2001/02/03 04:05:06";
    // The stamp may also arrive as text: "4" has to match the number 4.
    QTest::newRow("typed as text stamp") << QVariant("4") << false << true << "2001/02/03 04:05:06";
    QTest::newRow("typed before the last run, rule sets") << QVariant(3) << true << true << "2002/02/03 04:05:06";
    QTest::newRow("typed before the last run, rule leaves") << QVariant(3) << false << true << "2003/02/03 04:05:06";
    QTest::newRow("never typed, rule sets") << QVariant() << true << true << "2002/02/03 04:05:06";
    QTest::newRow("never typed") << QVariant() << false << true << "2003/02/03 04:05:06";
    QTest::newRow("no time at all") << QVariant() << false << false << "";
}

void TestFileTableDelegate::shownTime()
{
    QFETCH(QVariant, stamp);
    QFETCH(bool, ruleSets);
    QFETCH(bool, hasFileTime);
    QFETCH(QString, shown);
    const QTime at(4, 5, 6);
    // A default QDateTime is invalid, which is how a missing file time is passed. With no typed or
    // rule time to take its place, it has to come out as empty text.
    const QDateTime fileTime = hasFileTime ? QDateTime(QDate(2003, 2, 3), at) : QDateTime();
    // The typed time of 2001 is passed in each row, even the "never typed" ones, so the stamp
    // alone must decide whether it is used.
    QCOMPARE(timeText(FileTableCells::shownTime(QDateTime(QDate(2001, 2, 3), at), stamp, 4, ruleSets,
                                                QDateTime(QDate(2002, 2, 3), at), fileTime)),
             shown);
}

void TestFileTableDelegate::wrapBreaksInsideWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wraps");
    // The underscores give no place to break between words, so this name can be wrapped only by
    // breaking inside it.
    const QString szLong = QStringLiteral("a_very_long_new_file_name_without_any_space_in_it_0123456789");
    QTest::newRow("60 characters, narrow") << szLong << 120 << true;
    QTest::newRow("Chinese, narrow") << QStringLiteral("这是一个很长的中文文件名称用来测试折行效果是否正确无误") << 90 << true;
    QTest::newRow("fits") << QStringLiteral("short.txt") << 400 << false;
    QTest::newRow("empty") << QString() << 50 << false;
}

void TestFileTableDelegate::wrapBreaksInsideWords()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, wraps);
    const QFont font;
    // No exact break positions are expected, because they depend on the font of the machine. The
    // checks below hold for any font: the text is complete, it wraps or not as stated, and each
    // line fits.
    const QString szWrapped = wrapText(text, width, font);
    const QStringList stLines = szWrapped.split(QChar(QChar::LineSeparator));
    // Joining the lines without a separator must give back the input, which proves that wrapping
    // neither dropped a character nor added a hyphen or space. Empty text splits into one empty
    // line and passes too.
    QCOMPARE(stLines.join(QString()), text);
    QCOMPARE(stLines.size() > 1, wraps);
    const QFontMetrics fm(font);
    for (const QString &szLine : stLines)
        QVERIFY2(fm.horizontalAdvance(szLine) <= width, qPrintable(szLine));
}

// Each text must be too long for its width and number of lines, since the test requires an
// ellipsis in the result and fails for a text that fits.
void TestFileTableDelegate::fittedKeepsStartAndEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    const QString szPhoto = QStringLiteral("photo_000001_from_the_summer_holiday_at_the_sea.jpg");
    QTest::newRow("name, 81 pixels, 1 line") << szPhoto << 81 << 1;
    QTest::newRow("name, 81 pixels, 2 lines") << szPhoto << 81 << 2;
    QTest::newRow("name, 40 pixels, 2 lines") << szPhoto << 40 << 2;
    QTest::newRow("Chinese name, 81 pixels, 2 lines")
        << QStringLiteral("这是一个很长的中文文件名称用来测试省略效果是否正确无误.docx") << 81 << 2;
    QTest::newRow("folder, 100 pixels, 2 lines")
        << QStringLiteral("/home/user/下载/某个很长的文件夹名称/another_long_folder/软件(1)") << 100 << 2;
}

// A name too long for its cell keeps its start and its end, whatever the
// font's widest character: never only the ellipsis.
void TestFileTableDelegate::fittedKeepsStartAndEnd()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, lines);
    const QFont font;
    const QString szFitted = fittedText(text, width, lines, font);
    const QStringList stLines = szFitted.split(QChar(QChar::LineSeparator));
    QVERIFY2(stLines.size() <= lines, qPrintable(szFitted));
    const QFontMetrics fm(font);
    for (const QString &szLine : stLines)
        QVERIFY2(fm.horizontalAdvance(szLine) <= width, qPrintable(szLine));
    // The breaks are taken out first, so that the ellipsis can be looked for in the whole shown
    // text, whichever line it landed on.
    const QString szShown = stLines.join(QString());
    // U+2026 is the ellipsis as one character. For a result such as "pho…jpg" it is found at 3 of
    // 7 characters, so "pho" must begin the full text and "jpg" must end it. The check on nCut
    // also fails when there is no ellipsis, as indexOf then gives -1, or when one side is empty.
    const int nCut = szShown.indexOf(QChar(0x2026));
    QVERIFY2(nCut > 0 && nCut < szShown.size() - 1, qPrintable(szFitted));
    QVERIFY(text.startsWith(szShown.left(nCut)));
    QVERIFY(text.endsWith(szShown.mid(nCut + 1)));
}

// The controls are centred in the height: (53 - 30) / 2 gives 11, so they cover y from 61 to 90.
// The three of a rename row cover x from 100 to 189. The point (189, 90) is thus the last pixel of
// the third control, and (110, 60) lies one pixel above the first.
void TestFileTableDelegate::controlAt_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<EmControl>("control");
    // The cell is at (100, 50), 150 x 53: controls 30 x 30 from (100, 61).
    QTest::newRow("rename: delete") << 1 << QPoint(101, 62) << ControlDelete;
    QTest::newRow("rename: drag handle") << 2 << QPoint(145, 75) << ControlDragHandle;
    QTest::newRow("rename: open folder") << 1 << QPoint(189, 90) << ControlOpenDir;
    QTest::newRow("rename: right of the controls") << 1 << QPoint(191, 75) << ControlNone;
    QTest::newRow("rename: above the controls") << 1 << QPoint(110, 60) << ControlNone;
    // Positions are filled without gaps, so the same point means a different control in another
    // type: the second place is the drag handle for renames and extractions but the folder button
    // here.
    QTest::newRow("time: second is open folder") << 3 << QPoint(145, 75) << ControlOpenDir;
    QTest::newRow("time: no third") << 4 << QPoint(175, 75) << ControlNone;
    QTest::newRow("extract: second is drag handle") << 6 << QPoint(145, 75) << ControlDragHandle;
    QTest::newRow("create: delete only") << 7 << QPoint(110, 75) << ControlDelete;
    QTest::newRow("create: no second") << 7 << QPoint(145, 75) << ControlNone;
    QTest::newRow("no business type") << 0 << QPoint(110, 75) << ControlNone;
}

void TestFileTableDelegate::controlAt()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(QPoint, pos);
    QFETCH(EmControl, control);
    QCOMPARE(FileTableCells::controlAt(type, QRect(100, 50, 150, 53), pos), control);
}

void TestFileTableDelegate::matchKeyAndPill()
{
    // The key is the name without its last extension only, so "2024" stays in it. A name that
    // begins with its only dot has nothing before that dot and gives an empty key.
    QCOMPARE(matchKey(QStringLiteral("report.2024.xlsx")), QStringLiteral("report.2024"));
    QCOMPARE(matchKey(QStringLiteral("README")), QStringLiteral("README"));
    QCOMPARE(matchKey(QStringLiteral(".bashrc")), QString());

    // A record of its own, not the shared one, so nothing here can reach the painting tests.
    OperParam rec;
    int nBook = 0;
    rec.ruleFileType = EmRuleType::ByMatch;
    // The book is only tested for being there, so the address of any int will do. The pill needs
    // three things at once: the flag, the match rule, and a book stored under that rule; the
    // checks below take them away one at a time.
    rec.ruleFileBooks[EmRuleType::ByMatch] = &nBook;
    QVERIFY(showsMatchPill(rec, true));
    QVERIFY(!showsMatchPill(rec, false));
    rec.ruleFileType = EmRuleType::ByOrder;
    QVERIFY(!showsMatchPill(rec, true));
    rec.ruleFileType = EmRuleType::ByMatch;
    rec.ruleFileBooks[EmRuleType::ByMatch] = nullptr;
    rec.ruleFileBooks[EmRuleType::ByOrder] = &nBook; // an order-rule book does not match names
    QVERIFY(!showsMatchPill(rec, true));
}

// control is the place in the cell, counted from 0, while hovered is the code the delegate stores
// for the control found there. The two differ: place 1 of a time row holds the folder button,
// whose code is 3. The code is 0 where no control lies.
void TestFileTableDelegate::hoverAndPressRequests_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("hovered");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<Qt::CursorShape>("cursor");
    QTest::addColumn<int>("deletes");
    QTest::addColumn<int>("opens");
    QTest::newRow("rename: delete") << 1 << 0 << 1 << "删除" << Qt::PointingHandCursor << 1 << 0;
    QTest::newRow("rename: drag handle") << 1 << 1 << 2 << "手动拖拽排序" << Qt::SizeAllCursor << 0 << 0;
    QTest::newRow("rename: open folder") << 2 << 2 << 3 << "打开上级路径" << Qt::PointingHandCursor << 0 << 1;
    QTest::newRow("time: open folder") << 3 << 1 << 3 << "打开上级路径" << Qt::PointingHandCursor << 0 << 1;
    QTest::newRow("create: beside delete") << 7 << 1 << 0 << "" << Qt::ArrowCursor << 0 << 0;
}

void TestFileTableDelegate::hoverAndPressRequests()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(int, control);
    QFETCH(int, hovered);
    QFETCH(QString, toolTip);
    QFETCH(Qt::CursorShape, cursor);
    QFETCH(int, deletes);
    QFETCH(int, opens);
    Table table(type, 4);
    // The spies have to exist before the first event, since they record only what is emitted after
    // they are connected.
    QSignalSpy deleteSpy(table.delegate, &CQFileTableItemDelegate::deleteRequest);
    QSignalSpy openSpy(table.delegate, &CQFileTableItemDelegate::openDirRequest);

    // A move alone may change the hovered control, the tooltip and the cursor, but must not emit a
    // request.
    table.sendAt(QEvent::MouseMove, 2, control);
    const QModelIndex index = table.operation(2);
    // The delegate keeps the hovered control and the tooltip in the model, under the cell's own
    // roles, so both can be read back through the index.
    QCOMPARE(index.data(Layout::HoveredControlRole).toInt(), hovered);
    QCOMPARE(index.data(Qt::ToolTipRole).toString(), toolTip);
    QCOMPARE(table.view.cursor().shape(), cursor);
    QVERIFY(deleteSpy.isEmpty() && openSpy.isEmpty());

    table.sendAt(QEvent::MouseButtonPress, 2, control);
    QCOMPARE(deleteSpy.size(), deletes);
    QCOMPARE(openSpy.size(), opens);
    // Whichever request was emitted must carry the row as its first argument. Row 2 is used
    // because a row wrongly left at 0 would then show up.
    for (const QSignalSpy *lpSpy : {&deleteSpy, &openSpy})
        if (!lpSpy->isEmpty())
            QCOMPARE(lpSpy->first().first().toInt(), 2);

    // Leaving the controls clears the hovered control and the tooltip.
    table.sendAt(QEvent::MouseMove, 2, 4);
    // Place 4 lies 4 * 30 + 15 = 135 pixels into the cell, past the third control, which ends at
    // 90, but still inside the column of 150. The pointer has thus left the controls without
    // leaving the cell.
    QCOMPARE(index.data(Layout::HoveredControlRole).toInt(), 0);
    QVERIFY(index.data(Qt::ToolTipRole).toString().isEmpty());
    QCOMPARE(table.view.cursor().shape(), Qt::ArrowCursor);
}

// An invalid colour means that no pill may be painted.
void TestFileTableDelegate::matchPillPainted_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<QColor>("pill");
    QTest::newRow("name in the rule file") << "alpha.txt" << 1 << QColor("#E1EBFF");
    QTest::newRow("name not in the rule file") << "beta.txt" << 1 << QColor("#FFEBE8");
    QTest::newRow("renamed in this run") << "alpha.txt" << 2 << QColor();
}

void TestFileTableDelegate::matchPillPainted()
{
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(QColor, pill);
    OperParam &rec = renameFileParam();
    operParamStore().businessType = BusinessRenameFile;
    // Declared before the Table, so it is still alive when the view is destroyed; cleanup() then
    // removes its address from the shared record.
    int nBook = 0;
    rec.runId = 3;
    rec.ruleFileType = EmRuleType::ByMatch;
    rec.ruleFileBooks[EmRuleType::ByMatch] = &nBook;
    // The index holds names without their extension, as matchKey() gives them, so "alpha.txt" is
    // found and "beta.txt" is not.
    rec.ruleFileNameIndex.insert(QStringLiteral("alpha"), {1, 0});

    Table table(BusinessRenameFile, 1);
    // Answers the check with a fixed yes, so that the pill depends only on the rule record and the
    // row's status.
    table.delegate->setImportSettingCheck([] { return true; });
    QPalette palette = table.view.palette();
    // A plain white background keeps the desktop's theme from colouring the pixel that is read
    // below.
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    table.view.setPalette(palette);
    table.model.setValue(0, Layout::Rename::OldName, name);
    table.model.setValue(0, Layout::Rename::Status, status, Layout::StatusRole);
    // The row's run id equals rec.runId, so status 2 counts as a rename done in this run, and its
    // result takes the place of the pill.
    table.model.setValue(0, Layout::Rename::Status, 3u, Layout::RunIdRole);

    const QRect cell = table.view.visualRect(table.model.index(0, Layout::Rename::Status));
    // visualRect() is in viewport coordinates, so the viewport is grabbed and not the whole view;
    // otherwise the headers would shift the pixel.
    const QImage img = table.view.viewport()->grab().toImage();
    // Inside the pill, left of where its text starts.
    const QRgb nPixel = img.pixelColor(cell.x() + 4, cell.y() + 27).rgb();
    if (pill.isValid()) {
        QCOMPARE(nPixel, pill.rgb());
    } else {
        // Without a pill the exact pixel is left open, as only the two pill colours are ruled out.
        QVERIFY(nPixel != QColor("#E1EBFF").rgb());
        QVERIFY(nPixel != QColor("#FFEBE8").rgb());
    }
}

// The column number has a different meaning in each type: column 2 is the read-only location of a
// renamed folder, but the editable modification time of a time row.
void TestFileTableDelegate::hoverFrame_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("framed");
    QTest::newRow("new name under the mouse") << 1 << 1 << true << true;
    QTest::newRow("new name without the mouse") << 1 << 1 << false << false;
    QTest::newRow("location under the mouse") << 2 << 2 << true << false;
    QTest::newRow("modification time under the mouse") << 3 << 2 << true << true;
    QTest::newRow("extraction location under the mouse") << 5 << 1 << true << false;
}

// Editable cells under the mouse get a light rounded frame inside the cell.
void TestFileTableDelegate::hoverFrame()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(int, column);
    QFETCH(bool, hovered);
    QFETCH(bool, framed);
    Table table(type, 2);
    const QModelIndex index = table.model.index(1, column);
    // The delegate paints straight into an image, so hovering is set by a state flag and no real
    // pointer is needed. initFrom() takes palette and font from the view, and the rectangle must
    // be set after it because it fills that in too.
    QStyleOptionViewItem option;
    option.initFrom(&table.view);
    option.rect = QRect(0, 0, 200, 53);
    option.state |= hovered ? QStyle::State_MouseOver : QStyle::State_None;
    QImage img(200, 53, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    table.delegate->paint(&painter, option, index);
    // Painting has to be finished before pixels are read from the image.
    painter.end();
    const QColor frameFill("#F2F3F5");
    // The middle of the cell shows the frame's fill only when a frame is expected. The points 3
    // pixels from the top and 2 from the last line must stay clear of it in each case, so the
    // frame cannot fill the whole height.
    QCOMPARE(img.pixelColor(150, 26) == frameFill, framed);
    QVERIFY(img.pixelColor(150, 3) != frameFill); // above the frame
    QVERIFY(img.pixelColor(150, 50) != frameFill); // below it
}

// A rename table of a few hundred rows of mixed names and statuses, written to
// build/screenshots/table/ (or VELMO_SHOTS_DIR) for looking at.
void TestFileTableDelegate::mixedRowsScreenshot()
{
    operParamStore().businessType = BusinessRenameFile;
    renameFileParam().runId = 9;
    Table table(BusinessRenameFile, 300);
    table.view.setIconSize(QSize(32, 32));
    table.view.resize(1000, 600);
    // Drops the equal widths of 150 that Table set, so that the picture shows the type's own
    // column widths.
    table.view.resetColumnWidths();
    // With the grid off, the line checked at the end cannot be QTableView's own grid line.
    table.view.setShowGrid(false);
    table.view.verticalHeader()->hide();
    table.view.horizontalHeader()->setStretchLastSection(true);
    table.view.horizontalHeader()->setIconSize(QSize(20, 20));
    const QStringList stHeaders = {QStringLiteral("原文件名"), QStringLiteral("新文件名"), QStringLiteral("文件位置"),
                                   QStringLiteral("执行状态"), QStringLiteral("操作")};
    for (int c = 0; c < stHeaders.size(); ++c)
        table.model.setHeaderData(c, Qt::Horizontal, stHeaders.at(c));
    table.view.horizontalHeader()->setSortIndicatorShown(true);
    table.view.horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    const QStringList stNames = {QStringLiteral("报告2024第%1版.docx"), QStringLiteral("IMG_%1.jpg"),
                                 QStringLiteral("notes %1.txt"), QStringLiteral("数据表%1.xlsx"),
                                 QStringLiteral("folder%1")};
    // Each property repeats with a different period, so the rows mix them: names every 5 rows,
    // long new names every 7, statuses every 3, old runs every 4. Row 5 is a failure of the
    // current run 9 and shows its text; row 8 has the same status and text but belongs to run 8,
    // so it shows as pending.
    for (int r = 0; r < 300; ++r) {
        const QString szName = stNames[r % stNames.size()].arg(r + 1);
        table.model.setValue(r, Layout::Rename::OldName, szName);
        table.model.setValue(r, Layout::Rename::OldName, QStringLiteral("/home/user/相册/") + szName, Layout::PathRole);
        table.model.setValue(r, Layout::Rename::OldName, r % stNames.size() == 4, Layout::FolderRole);
        const QString szLong = QStringLiteral("a_very_long_new_file_name_without_any_space_in_it_%1.docx").arg(r);
        table.model.setValue(r, Layout::Rename::NewName,
                             r % 7 == 3 ? szLong : QStringLiteral("新名称_%1").arg(r + 1, 3, 10, QLatin1Char('0')));
        table.model.setValue(r, Layout::Rename::Location, QStringLiteral("/home/user/相册"));
        table.model.setValue(r, Layout::Rename::Status, 1 + r % 3, Layout::StatusRole);
        table.model.setValue(r, Layout::Rename::Status, r % 4 == 0 ? 8u : 9u, Layout::RunIdRole);
        table.model.setValue(r, Layout::Rename::Status, r % 3 == 2 ? QStringLiteral("文件被占用") : QString());
    }
    // Starts the picture in the middle of the table and puts row 120 at the top, where its cell is
    // measured below.
    table.view.scrollTo(table.model.index(120, 0), QAbstractItemView::PositionAtTop);
    const QImage img = table.view.grab().toImage();

    const QString szDir = shotsDir(QStringLiteral("table"));
    // save() reports a file it could not write by returning false, which fails the test here.
    QVERIFY(img.save(szDir + QStringLiteral("/rename_mixed_rows.png")));
    // No selection and no empty paint: the rows show their separator lines.
    const QRect firstCell = table.view.visualRect(table.model.index(120, Layout::Rename::Location));
    QCOMPARE(table.view.viewport()->grab().toImage().pixelColor(firstCell.center().x(), firstCell.bottom()),
             QColor(231, 231, 231));
}

// Supplies main() with the application object that widgets need. The class with Q_OBJECT is
// defined in this source file and not in a header, so moc's output has to be included at its end.
QTEST_MAIN(TestFileTableDelegate)
#include "tst_filetabledelegate.moc"
