/*
 * Drives the real main window through synthetic events and button clicks, and reads the result
 * back from its geometry, cursor, properties and style sheets. Each test builds its own
 * CWindowFixture, so a window lives only as long as the test body or the block that holds it. The
 * parameter store outlives those windows, which is why init() puts back the fields that tests
 * change. Events given to sendEvent are handled before it returns and are checked at once;
 * whatever depends on the event loop or the window system is awaited with the QTRY macros. Tests
 * with a matching _data slot run once for each row.
 */
#include "CQEventStartUpMgr.h"
#include "FileCreator.h"
#include "FileInfoOperator.h"
#include "FileInfoParser.h"
#include "support/FakeCompositing.h"
#include "support/FormTestSupport.h"
#include "OperParamStore.h"
#include "RuleFileInfoParser.h"
#include "support/WindowFixture.h"
#include "support/BusinessTypeRows.h"

#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QThread>
#include <QUrl>
#include <QtTest>

// The real main window: its life, the start-up event that shows it, the
// frame's states, border drags, cursors, keys and drops.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void lifetimeStopsWorkers();
    void shownOnceByInterfaceReady();
    void advertLoadedUncoversTheStrip();
    void maximiseAndRestore();
    void closeAsksFirst_data();
    void closeAsksFirst();
    void leftBorderDrag();
    void pointerCursorOverTitleButtons();
    void anyKeyEndsCellEdit();
    void drops_data();
    void drops();
    void firstScreenChangeKeepsTheSize();
    void titleBarPressIsWindowLocal_data();
    void titleBarPressIsWindowLocal();
    void settingsScrollBarFollowsTheHover();
    void outputFolderFields_data();
    void outputFolderFields();
    void otherChangesReachTheBaseHandler_data();
    void otherChangesReachTheBaseHandler();
};

namespace {
// Left margin of the frame's layout, which is the width of the shadow band: 10 in the normal state
// under compositing, 0 when maximised. The frame must have a layout, as the pointer is not
// checked.
int frameMargin(CWindowFixture &f)
{
    return f.widget<QWidget>("uiFrame")->layout()->contentsMargins().left();
}
}

void TestMainWindow::initTestCase()
{
    FormTest::watchForProblems();
}

// Qt Test calls this before every test function and again before every data row, so a type set by
// drops() or the enterRename set by anyKeyEndsCellEdit() does not carry over to the next run.
void TestMainWindow::init()
{
    operParamStore().businessType = BusinessRenameFile;
    operParamStore().enterRename = false;
}

void TestMainWindow::lifetimeStopsWorkers()
{
    // Declared outside the block because the pointers are read again after the fixture, and the
    // window with it, has been destroyed.
    QList<CQWorkerObject *> stWorkers;
    {
        CWindowFixture f;
        CFramelessWindow *lpWindow = f.window();
        QCOMPARE(CFramelessWindow::instance(), lpWindow);
        QCOMPARE(lpWindow->windowTitle(), QStringLiteral("Velmo文件批量重命名"));
        QCOMPARE(f.widget<QLabel>("appName")->text(), QStringLiteral("Velmo文件批量重命名"));
        QCOMPARE(f.widget<QLabel>("labVersion")->text(), QStringLiteral("版本：v5.1.1"));
        // The built-in service offers no newer version.
        QVERIFY(f.widget<QWidget>("btnUpDate")->isHidden());
        QVERIFY(lpWindow->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(lpWindow->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(lpWindow->acceptDrops());
        QCOMPARE(lpWindow->minimumSize(), QSize(1020, 574));
        // Its own meta object: 80 slots and nothing else; the plain bases answer casts.
        const QMetaObject *lpMeta = lpWindow->metaObject();
        // methodOffset() skips the inherited methods, so the difference counts only those the
        // window's class declares itself. A slot added or removed there changes this number and
        // must be matched here.
        QCOMPARE(lpMeta->methodCount() - lpMeta->methodOffset(), 80);
        for (int i = lpMeta->methodOffset(); i < lpMeta->methodCount(); ++i)
            QCOMPARE(lpMeta->method(i).methodType(), QMetaMethod::Slot);
        QCOMPARE(lpMeta->propertyCount(), lpMeta->propertyOffset());
        // Positions are relative to methodOffset(), so 79 is the last of the 80. Spread over the
        // range, they catch a reordering that leaves the count unchanged: a slot inserted before
        // position 55 would push both sltDpiChangeHandled overloads one place down.
        const QList<QPair<int, QByteArray>> stAnchors = {{0, "onApplicationStateChanged(Qt::ApplicationState)"},
                                                         {5, "sltAdvFinished(bool)"},
                                                         {13, "saveAsTypeChanged(int)"},
                                                         {55, "sltDpiChangeHandled(int)"},
                                                         {56, "sltDpiChangeHandled(QRect)"},
                                                         {65, "importFinished(QList<FileInfo>)"},
                                                         {79, "rightMenuTask(int,QStringList)"}};
        for (const auto &stAnchor : stAnchors)
            QCOMPARE(lpMeta->method(lpMeta->methodOffset() + stAnchor.first).methodSignature(), stAnchor.second);
        // qt_metacast() compares class names as text and returns null for one it does not know, so
        // the template base has to be spelled exactly as here.
        QVERIFY(lpWindow->qt_metacast("ShareCode::SingletonCls<CFramelessWindow>"));
        QVERIFY(lpWindow->qt_metacast("CQWindowAdaptor"));
        stWorkers = {lpWindow->fileParser(), lpWindow->fileOperator(), lpWindow->ruleParser(), lpWindow->creator()};
        for (CQWorkerObject *lpWorker : stWorkers)
            QVERIFY(lpWorker && lpWorker->workerThread() && lpWorker->workerThread()->isRunning());
    }
    // The closing brace above destroyed the fixture, and the singleton pointer must have been
    // cleared with the window.
    QVERIFY(!CFramelessWindow::instance());
    // The workers outlive the window, their threads do not.
    for (CQWorkerObject *lpWorker : stWorkers)
        QVERIFY(!lpWorker->workerThread());
}

void TestMainWindow::shownOnceByInterfaceReady()
{
    CWindowFixture f;
    // The chain holds the silent update check; a second step is never dispatched.
    struct CCountingStep : CQEventStartUpBase
    {
        // The counter belongs to the test and is only pointed at, so the result can be read
        // without touching the step once the manager has been given it.
        int *lpRuns;
        explicit CCountingStep(int *lpCount)
            : lpRuns(lpCount)
        {
        }
        bool execute() override
        {
            ++*lpRuns;
            return true;
        }
    };
    int nSteps = 0;
    // The baseline for the count at the end: one entry now, two after the append, and one again
    // once the start has finished.
    QCOMPARE(CQEventStartUpMgr::instance()->pendingEvents(), 1);
    CQEventStartUpMgr::instance()->appendEvent(new CCountingStep(&nSteps));
    QVERIFY(!f.window()->isVisible());
    // Adverts off: the advert manager has reported once already; two more loads report again.
    QCoreApplication::postEvent(f.window(), new CQEventUIInitialize());
    QCoreApplication::postEvent(f.window(), new CQEventUIInitialize());
    QTRY_VERIFY(f.window()->isVisible());
    // No update offered: the start is finished.
    QTRY_VERIFY(f.window()->isStartUpFinished());
    // Gives a step that was queued late the chance to run, so that the zero below means it was not
    // dispatched rather than not dispatched yet.
    QCoreApplication::processEvents();
    QCOMPARE(nSteps, 0);
    // Two entries less the finished one. With nSteps still 0, the entry left over is the counting
    // step.
    QCOMPARE(CQEventStartUpMgr::instance()->pendingEvents(), 1);
}

void TestMainWindow::advertLoadedUncoversTheStrip()
{
    CWindowFixture f;
    QWidget *lpMask = f.widget<QWidget>("ad_mask");
    // isVisible() is true only when every ancestor is shown too, so without this the mask would
    // count as invisible whatever the slot did.
    QVERIFY(f.showAt());
    // A failed load comes first and must leave the mask in place; only the successful one below
    // may take it away.
    f.window()->sltAdvFinished(false);
    QVERIFY(lpMask->isVisible());
    f.window()->sltAdvFinished(true);
    QVERIFY(!lpMask->isVisible());
    // The strip fills its container, less 10 px on the right.
    QWidget *lpLayout = f.widget<QWidget>("uiWebLayout");
    QCOMPARE(f.widget<QWidget>("webAdv")->size(), QSize(lpLayout->width() - 10, lpLayout->height()));
}

void TestMainWindow::maximiseAndRestore()
{
    // The frame's styles with a shadow band, as a compositing manager shows it.
    CFakeCompositing stCompositing(true);
    // Built after stCompositing and therefore destroyed before it, so the compositing setting
    // covers the window's whole life.
    CWindowFixture f;
    CFramelessWindow *lpWindow = f.window();
    QVERIFY(f.showAt());
    auto *lpMax = f.widget<QPushButton>("btnMax");
    QCOMPARE(frameMargin(f), 10);
    QCOMPARE(f.widget<QWidget>("uiFrame")->property("qstyle").toString(), QStringLiteral("normal"));

    lpMax->click();
    // The window state may change only after the click has returned, so it is awaited; the checks
    // that follow rely on it having arrived.
    QTRY_VERIFY(lpWindow->isMaximized());
    QCOMPARE(lpWindow->geometry(), lpWindow->screen()->availableGeometry());
    QCOMPARE(frameMargin(f), 0);
    QCOMPARE(f.widget<QWidget>("uiFrame")->property("qstyle").toString(), QStringLiteral("max"));
    // The button's style names what the next click will do, not the present state: "restore" while
    // maximised, "max" while normal. The frame's own qstyle above names the state.
    QCOMPARE(lpMax->property("qstyle").toString(), QStringLiteral("restore"));
    QCOMPARE(lpMax->toolTip(), QStringLiteral("tipRestore"));

    lpMax->click();
    QTRY_VERIFY(!lpWindow->isMaximized());
    // Awaited separately from the state, because the restored geometry can arrive after the
    // maximised flag has gone.
    QTRY_COMPARE(lpWindow->size(), QSize(1304, 820));
    QCOMPARE(frameMargin(f), 10);
    QCOMPARE(lpMax->property("qstyle").toString(), QStringLiteral("max"));
    QCOMPARE(lpMax->toolTip(), QStringLiteral("tipMaximize"));
}

void TestMainWindow::closeAsksFirst_data()
{
    // The answer is either the object name of the button to press in the question or "Esc" for the
    // key.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("stays");
    QTest::newRow("cancelled") << "btnCancel" << true;
    QTest::newRow("closed with Esc") << "Esc" << true;
    QTest::newRow("confirmed") << "btnOK" << false;
}

void TestMainWindow::closeAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(bool, stays);
    CWindowFixture f;
    QVERIFY(f.showAt());
    // Set up before the click: the question is answered while click() is still running, and the
    // visibility is compared without waiting once it returns. The watch is kept in a variable so
    // that it lives through the click.
    const CModalWatch watch = answerNextModal(answer);
    f.widget<QPushButton>("btnClose")->click();
    QCOMPARE(f.window()->isVisible(), stays);
}

void TestMainWindow::leftBorderDrag()
{
    CWindowFixture f;
    CFramelessWindow *lpWindow = f.window();
    QVERIFY(f.showAt());
    const QRect stStart = lpWindow->geometry();
    // Five pixels in is on the left border, and 300 down is far from both corners of the 820 high
    // window, so only the horizontal resize can be chosen.
    const QPoint stAt(5, 300);
    QMouseEvent press(QEvent::MouseButtonPress, stAt, lpWindow->mapToGlobal(stAt), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(lpWindow, &press);
    QVERIFY(lpWindow->isBorderPressed());
    QCOMPARE(lpWindow->cursor().shape(), Qt::SizeHorCursor);
    const QPoint stTo(-40, 300);
    // Qt reports a move with no button of its own and the held ones in the buttons argument, so
    // the drag is recognisable only by the latter.
    QMouseEvent move(QEvent::MouseMove, stTo, lpWindow->mapToGlobal(stTo), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(lpWindow, &move);
    // The left edge lands on the pointer instead of moving by the distance travelled: from x 5 to
    // x -40 is 45 px, yet the edge moves 40. The width grows by the same 40, from 1304 to 1344, so
    // the right edge stays where it was.
    QCOMPARE(lpWindow->geometry(), QRect(stStart.x() - 40, stStart.y(), stStart.width() + 40, stStart.height()));
    QMouseEvent release(QEvent::MouseButtonRelease, stTo, lpWindow->mapToGlobal(stTo), Qt::LeftButton, Qt::NoButton,
                        {});
    QApplication::sendEvent(lpWindow, &release);
    QVERIFY(!lpWindow->isBorderPressed());
    QCOMPARE(lpWindow->cursor().shape(), Qt::ArrowCursor);
}

void TestMainWindow::pointerCursorOverTitleButtons()
{
    CWindowFixture f;
    QVERIFY(f.showAt());
    auto *lpMini = f.widget<QPushButton>("btnMini");
    const QPoint stCentre = lpMini->rect().center();
    // The real pointer rests where the synthetic move says, so that no border
    // hover of the window, read from the pointer, takes the shape back.
    QCursor::setPos(lpMini->mapToGlobal(stCentre));
    // The pointer is moved through the window system and may arrive late, so the test waits until
    // it reads back at the target.
    QTRY_COMPARE(QCursor::pos(), lpMini->mapToGlobal(stCentre));
    QMouseEvent move(QEvent::MouseMove, stCentre, lpMini->mapToGlobal(stCentre), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(lpMini, &move);
    // The move was sent to the button, but the shape is read from the window, so the window has to
    // react to the events of its child.
    QCOMPARE(f.window()->cursor().shape(), Qt::PointingHandCursor);
    QMouseEvent release(QEvent::MouseButtonRelease, stCentre, lpMini->mapToGlobal(stCentre), Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(lpMini, &release);
    // The release alone brings the arrow back, although the pointer still rests on the button.
    QCOMPARE(f.window()->cursor().shape(), Qt::ArrowCursor);
}

void TestMainWindow::anyKeyEndsCellEdit()
{
    CWindowFixture f;
    operParamStore().enterRename = true;
    f.window()->setCellEditEnded(true);
    QTest::keyClick(f.window(), Qt::Key_Return);
    QVERIFY(!f.window()->isCellEditEnded());
    // The first key cleared the flag, so it is set again; otherwise the check after the second key
    // would pass without that key doing anything.
    f.window()->setCellEditEnded(true);
    QTest::keyClick(f.window(), Qt::Key_A);
    QVERIFY(!f.window()->isCellEditEnded());
}

void TestMainWindow::drops_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withUrls");
    QTest::addColumn<bool>("overList");
    // The two results are separate because entering and moving are judged differently: entry
    // depends on the data and the business type, a move on the position as well. The row outside
    // the list is therefore let in and then refused.
    QTest::addColumn<bool>("entered");
    QTest::addColumn<bool>("moved");
    QTest::newRow("files on the list") << 1 << true << true << true << true;
    QTest::newRow("folders for extraction") << 6 << true << true << true << true;
    QTest::newRow("creation takes none") << 7 << true << true << false << false;
    QTest::newRow("outside the list") << 1 << true << false << true << false;
    QTest::newRow("text only") << 1 << false << true << false << false;
}

void TestMainWindow::drops()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(bool, withUrls);
    QFETCH(bool, overList);
    QFETCH(bool, entered);
    QFETCH(bool, moved);
    CWindowFixture f;
    QVERIFY(f.showAt());
    // Set once the window is already up, so the type has to be looked up when the drag arrives.
    operParamStore().businessType = type;
    QMimeData stData;
    if (withUrls)
        stData.setUrls({QUrl::fromLocalFile(f.home())});
    else
        stData.setText(QStringLiteral("plain"));
    auto *lpList = f.widget<QStackedWidget>("divFileList");
    // The event goes to the window, so the list's centre is converted to window coordinates. The
    // point (40, 40) stands for a place outside the list.
    const QPoint stAt = overList ? lpList->mapTo(f.window(), lpList->rect().center()) : QPoint(40, 40);
    QDragEnterEvent stEnter(stAt, Qt::CopyAction | Qt::MoveAction, &stData, Qt::LeftButton, {});
    // Starts from refused, so that an accepted event can only come from the window's handler.
    stEnter.ignore();
    QApplication::sendEvent(f.window(), &stEnter);
    QCOMPARE(stEnter.isAccepted(), entered);
    // Qt delivers moves only to a widget that took the drag in.
    if (!entered)
        return;
    QDragMoveEvent stMove(stAt, Qt::CopyAction | Qt::MoveAction, &stData, Qt::LeftButton, {});
    QApplication::sendEvent(f.window(), &stMove);
    QCOMPARE(stMove.isAccepted(), moved);
    // Both copy and move are offered, and copy is expected in every row that gets here, the
    // refused one included.
    QCOMPARE(stMove.dropAction(), Qt::CopyAction);
}

void TestMainWindow::firstScreenChangeKeepsTheSize()
{
    CWindowFixture f;
    QVERIFY(f.showAt());
    f.window()->sltDpiChangeHandled(QRect());
    QCOMPARE(f.window()->size(), QSize(1304, 820));
    // Above the 1020 x 574 minimum, so the resize takes full effect and the second call has a
    // different size to undo.
    f.window()->resize(1200, 700);
    f.window()->sltDpiChangeHandled(QRect());
    // Later changes go back to the size the previous one left.
    QCOMPARE(f.window()->size(), QSize(1304, 820));
}

void TestMainWindow::titleBarPressIsWindowLocal_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("grabsTop");
    // The bar's own position counts as a position in the window, so its top
    // border-width rows start a resize of the top edge.
    QTest::newRow("top rows of the bar") << QPoint(300, 10) << true;
    // Together the rows fix the limit: y 10 still belongs to the border, y 11 no longer does.
    QTest::newRow("below them") << QPoint(300, 11) << false;
}

void TestMainWindow::titleBarPressIsWindowLocal()
{
    QFETCH(QPoint, at);
    QFETCH(bool, grabsTop);
    CWindowFixture f;
    QVERIFY(f.showAt());
    QWidget *lpBar = f.widget<QWidget>("uiTitleBar");
    QMouseEvent press(QEvent::MouseButtonPress, at, lpBar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(lpBar, &press);
    // Holds for both rows, so the flag only says that a press is being tracked. Whether an edge
    // was grabbed shows in the cursor: vertical sizing at y 10, the plain arrow at y 11.
    QVERIFY(f.window()->isBorderPressed());
    QCOMPARE(f.window()->cursor().shape(), grabsTop ? Qt::SizeVerCursor : Qt::ArrowCursor);
    QMouseEvent release(QEvent::MouseButtonRelease, at, lpBar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(lpBar, &release);
    QVERIFY(!f.window()->isBorderPressed());
}

void TestMainWindow::settingsScrollBarFollowsTheHover()
{
    CWindowFixture f;
    QVERIFY(f.showAt());
    auto *lpArea = f.widget<QScrollArea>("scrollAreaSetting");
    // The contents must be taller than the area, or there would be nothing to scroll and no reason
    // for a bar to appear.
    QVERIFY(lpArea->height() < f.widget<QWidget>("scrollAreaWidgetContents")->height());
    QWidget *lpBody = f.widget<QWidget>("divMainBody");
    const QPoint stInBody = lpBody->geometry().center();
    QHoverEvent stOverBody(QEvent::HoverMove, stInBody, stInBody);
    QApplication::sendEvent(f.window(), &stOverBody);
    QVERIFY(lpArea->verticalScrollBar()->isHidden());
    const QPoint stOverSettings = lpArea->mapTo(f.window(), lpArea->rect().center());
    // Guards the test itself: if this point also lay in the main body, the two hovers would be the
    // same case and the change of the bar would prove nothing.
    QVERIFY(!lpBody->geometry().contains(stOverSettings));
    QHoverEvent stOverArea(QEvent::HoverMove, stOverSettings, stOverSettings);
    QApplication::sendEvent(f.window(), &stOverArea);
    QVERIFY(!lpArea->verticalScrollBar()->isHidden());
}

void TestMainWindow::outputFolderFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("eventType");
    // File name of the expected picture without folder or extension. The rows tie the ending to
    // the state: 0 at rest, 1 hovered, 2 pressed, 3 disabled.
    QTest::addColumn<QString>("image");
    QTest::newRow("disabled swallows a press") << "divChangeSaveToDir" << "labelSaveToDir_2" << false
                                               << int(QEvent::MouseButtonPress) << "output_dir_icon-3";
    QTest::newRow("hover") << "divChangeCreateFileOutputDir" << "labelCreateFileOutputDir_2" << true
                           << int(QEvent::HoverEnter) << "btn_select_file-1";
    QTest::newRow("press") << "divChangeExtractOutputDir" << "labelExtractFileNameOutputDir_2" << true
                           << int(QEvent::MouseButtonPress) << "btn_select_file-2";
    // A release goes back to the picture at rest, not to the hovered one, just as a leave does.
    QTest::newRow("release") << "divChangeSaveToDir" << "labelSaveToDir_2" << true << int(QEvent::MouseButtonRelease)
                             << "btn_select_file-0";
    QTest::newRow("leave") << "divChangeSaveToDir" << "labelSaveToDir_2" << true << int(QEvent::HoverLeave)
                           << "btn_select_file-0";
}

void TestMainWindow::outputFolderFields()
{
    QFETCH(QString, field);
    QFETCH(QString, label);
    QFETCH(bool, enabled);
    QFETCH(int, eventType);
    QFETCH(QString, image);
    CWindowFixture f;
    QWidget *lpField = f.widget<QWidget>(field);
    // Comes before the event, so the disabled row shows that a press does not bring in the pressed
    // picture: output_dir_icon-3 is expected, not btn_select_file-2.
    lpField->setEnabled(enabled);
    std::unique_ptr<QEvent> lpEvent;
    if (eventType == QEvent::HoverEnter || eventType == QEvent::HoverLeave)
        lpEvent = std::make_unique<QHoverEvent>(QEvent::Type(eventType), QPointF(5, 5), QPointF(-1, -1));
    else
        lpEvent = std::make_unique<QMouseEvent>(QEvent::Type(eventType), QPointF(5, 5), Qt::LeftButton,
                                                eventType == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                Qt::NoModifier);
    // sendEvent does not take ownership, so the event stays with the unique_ptr, which also lets
    // both event classes share this one call.
    QCoreApplication::sendEvent(lpField, lpEvent.get());
    const QString szImage = QStringLiteral(":/theme_default/imgs/index/%1.png").arg(image);
    // The style sheet is compared as a whole string, so even a change of spacing or of the closing
    // semicolon in the window's code fails here.
    QCOMPARE(f.widget<QLabel>(label)->styleSheet(), QStringLiteral("QLabel{border-image: url(%1)};").arg(szImage));
    // A picture missing from the resources shows as an empty box with a black border.
    QVERIFY2(!QImage(szImage).isNull(), qPrintable(szImage));
}


namespace {
// Records the types of the events a widget receives.
class CEventTypes : public QObject
{
public:
    QList<QEvent::Type> seen;
    bool eventFilter(QObject *, QEvent *lpEvent) override
    {
        seen << lpEvent->type();
        // Returning false lets the event travel on to the window. Returning true would swallow the
        // change before the handler under test saw it.
        return false;
    }
};
}

void TestMainWindow::otherChangesReachTheBaseHandler_data()
{
    // What the widget base does with each change shows as the event it posts:
    // a font or style change lays the window out again, the others repaint it.
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("posted");
    QTest::newRow("font") << int(QEvent::FontChange) << int(QEvent::LayoutRequest);
    QTest::newRow("style") << int(QEvent::StyleChange) << int(QEvent::LayoutRequest);
    QTest::newRow("enabled") << int(QEvent::EnabledChange) << int(QEvent::UpdateRequest);
    QTest::newRow("palette") << int(QEvent::PaletteChange) << int(QEvent::UpdateRequest);
}

void TestMainWindow::otherChangesReachTheBaseHandler()
{
    QFETCH(int, change);
    QFETCH(int, posted);
    CWindowFixture f;
    CFramelessWindow *lpWindow = f.window();
    QVERIFY(f.showAt());
    // The font and style rows wait for a layout request, which needs a layout to be there.
    QVERIFY(lpWindow->layout());
    // Drains what showing the window left in the queue before the filter goes in. A leftover
    // layout or repaint request would otherwise be recorded and pass the test without the change
    // having any effect.
    QCoreApplication::processEvents();
    CEventTypes types;
    lpWindow->installEventFilter(&types);
    QEvent event(static_cast<QEvent::Type>(change));
    QCoreApplication::sendEvent(lpWindow, &event);
    // The change itself was handled inside sendEvent, but the event it causes is posted and
    // arrives only when the loop runs, hence the wait. Other events may be recorded as well; it is
    // enough that the expected type is among them.
    QTRY_VERIFY(types.seen.contains(static_cast<QEvent::Type>(posted)));
    lpWindow->removeEventFilter(&types);
}

VELMO_FORM_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow_gui.moc"
