/*
 * Builds the main window in a fixed order, tears it down and holds a few small accessors. The
 * constructor sets up the form, the screen and application hooks, the menu and bottom bar, then
 * the event and service managers, and ends in init(), which loads settings, creates tables and
 * workers and connects them. Once start-up is over, setStartUpFinished() raises the notices and a
 * settings dialog that was held back. The destructor stops the threads first, then saves, releases
 * the records' window state and deletes the form.
 */
#include "CFramelessWindow.h"

#include "AppendFileNotice.h"
#include "CBLLAppUpdate.h"
#include "CQAdvMgr.h"
#include "CQEventStartUpMgr.h"
#include "CQEventTarvMgr.h"
#include "CQServiceMgr.h"
#include "CRowSteps.h"
#include "CStartupLoading.h"
#include "FileCreator.h"
#include "FileInfoOperator.h"
#include "FileInfoParser.h"
#include "OperParamStore.h"
#include "OsVersion.h"
#include "OverFileList.h"
#include "ProductName.h"
#include "RecordRelease.h"
#include "RuleFileInfoParser.h"
#include "WebProfileNotice.h"
#include "mainwindowpart2.h"
#include "ui_CFramelessWindow.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>

// Construction, initialisation order, teardown and the accessors. The frame,
// the event routing and the panels have source files of their own.

namespace {
void reportStartUpProgress(int nPercent)
{
    CStartupLoading::instance()->sendProgress(nPercent);
}
}

CFramelessWindow::CFramelessWindow(QWidget *parent)
    : CQWidgetEx(parent)
    , CQWindowAdaptor(this)
    , ui(new Ui_CFramelessWindow)
    , appMenu(this)
    , bottomBar(this)
    , rowSteps(std::make_unique<CRowSteps>())
{
    setAutoFillBackground(false);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    // ORed into the flags just set, because setWindowFlags() replaces the whole set.
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);

    // The form connects the on_<object>_<signal> slots by name at its end.
    ui->setupUi(this);
    setTitle(productDisplayName());

    setDesignSize(1920, 1080);
    // Qualified because QWidget has a setMinimumSize() of its own; this one belongs to the
    // adaptor.
    CQWindowAdaptor::setMinimumSize(1020, 574);
    adaptToScreen();

    ruleTextChecker = new mainwindowpart2(this);

    // Only the screens present now; a screen plugged in later is not followed.
    for (QScreen *lpScreen : QGuiApplication::screens())
        connect(lpScreen, SIGNAL(geometryChanged(const QRect &)), this, SLOT(sltDpiChangeHandled(QRect)),
                Qt::QueuedConnection);

    // Windows 7 keeps one frame look whatever the application state.
    if (!isWindows7())
        connect(qApp, SIGNAL(applicationStateChanged(Qt::ApplicationState)), this,
                SLOT(onApplicationStateChanged(Qt::ApplicationState)));

    applyThemeStyleSheet();

    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    // A filter on the application also sees events meant for child widgets, before they get them,
    // which a handler of the window alone would miss.
    qApp->installEventFilter(this);

    connect(ui->btnAppMenu, &QPushButton::clicked, &appMenu, &CBLLAppMenu::sltAppMenu);
    appMenu.setWebPageDialogHolder(&webPageDialog);
    // The menu entry and the bottom bar's button share one slot, which does nothing until setup()
    // on the next line has handed over the form.
    appMenu.setUpdateCheck([this]() { bottomBar.sltAppUpdate(); });
    bottomBar.setup(ui);
    // A page without an address says so rather than doing nothing.
    const auto fnNoAddress = [this]() {
        OverFileList::showToast(this, ui->divFileList, {tr("No web address is set for this page")}, true);
    };
    connect(&appMenu, &CBLLAppMenu::sigNoAddress, this, fnNoAddress);
    connect(&bottomBar, &CFrameLessBottom::sigNoAddress, this, fnNoAddress);

    reportStartUpProgress(30);
    if (CQEventStartUpMgr *lpStartUp = CQEventStartUpMgr::instance())
        lpStartUp->setDefaultReceiver(this);
    if (CQEventTarvMgr *lpEvents = CQEventTarvMgr::instance())
        lpEvents->setDefaultReceiver(this);

    if (CQServiceMgr *lpServices = CQServiceMgr::instance()) {
        // winId() creates the native window if there is none yet, so the window flags and
        // attributes have to be set before this point.
        lpServices->initServices(static_cast<quintptr>(winId()));
        lpServices->initStatistics();
    }
    reportStartUpProgress(60);

    // Connected before showAdvert() starts the loading, so that an early finish is not missed.
    connect(bottomBar.advMgr(), &CQAdvMgr::sigAdvFinished, this, &CFramelessWindow::sltAdvFinished);
    bottomBar.showAdvert();

    CBLLAppUpdate stUpdate;
    if (stUpdate.isLatestVersion())
        ui->btnUpDate->hide();

    // Ends any border press before the first real input.
    QCoreApplication::postEvent(this, new QMouseEvent(QEvent::MouseButtonRelease, ui->uiFrame->pos(), Qt::NoButton,
                                                      Qt::NoButton, Qt::NoModifier));
    init();
}

CFramelessWindow::~CFramelessWindow()
{
    // Its threads reach the service component; they end before anything else goes.
    stopArgumentReceiver();
    // The workers end before the saving and releasing below, since a running job can still write
    // into a record: ruleFileParser imports rows on its own thread. A worker that was never
    // created is null and skipped.
    for (CQWorkerObject *lpWorker : std::initializer_list<CQWorkerObject *>{fileInfoParser, fileInfoOperator,
                                                                            ruleFileParser, fileCreator}) {
        if (lpWorker)
            lpWorker->quit();
    }
    saveCommonSettings();
    saveOperationParams();
    // The rows went with the tables; the store outlives the window.
    for (const EmBusinessType nType : kBusinessTypes)
        releaseWindowState(*operParamStore().param(nType));
    delete ui;
    // closeWindow() tests this pointer before it touches the form.
    ui = nullptr;
}

void CFramelessWindow::init()
{
    cellEditEnded = false;
    previewSuspended = false;
    illegalInputTipEnabled = true;
    loadCommonSettings();
    initButtonGroups();
    initFileTables();
    initHelpTips();
    initWorkers();
    setAcceptDrops(true);
    initWidgetDefaults();
    initConnections();
    initOutputFolderButtons();
    // The setting gates only the loading. Both refreshes below run either way, with the loaded
    // values or with those the records already hold.
    if (operParamStore().saveOperParam)
        loadOperationParams();
    refreshOperationBar();
    refreshPanels();
    // Started last, so that nothing it receives arrives before the tables, workers and connections
    // are set up. Its threads are the ones the destructor stops first.
    startArgumentReceiver();
}

void CFramelessWindow::setTitle(const QString &szTitle)
{
    // The frameless window has no title bar from the system, so the form's own label shows the
    // name as well.
    setWindowTitle(szTitle);
    ui->appName->setText(szTitle);
}

void CFramelessWindow::closeWindow()
{
    if (ui)
        ui->webAdv->close();
    close();
}

void CFramelessWindow::setStartUpFinished()
{
    // Set before the notices, so that code running while one of them is up already sees the
    // start-up as finished.
    startUpFinished = true;
    tellIfLaterStartsCannotReach();
    tellIfWebProfileNotOwn(this);
    tellIfAppendFilesSetAside(this);
    if (commonSettingPending) {
        // Cleared before the dialog opens, so that another call made meanwhile does not open it a
        // second time.
        commonSettingPending = false;
        showCommonSettingDialog();
    }
}

int CFramelessWindow::frameMargin() const
{
    // One number stands for the whole frame: only the left margin of the layout is read.
    return ui->verticalLayout->contentsMargins().left();
}
