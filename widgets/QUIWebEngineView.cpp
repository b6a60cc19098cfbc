#include "QUIWebEngineView.h"

#include "CQServiceMgr.h"
#include "CQWebPage.h"
#include "PrivateFiles.h"

#include <QApplication>
#include <QChildEvent>
#include <QDir>
#include <QStandardPaths>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <utility>

namespace {

// Path of "config.ini" in the per-user data folder, from the service
// component's path provider; without a service root (tests, tools) the
// application's own data location stands in.
QString configFilePath()
{
    CQServiceMgr *lpServices = CQServiceMgr::instance();
    if (lpServices && lpServices->serviceExport()) {
        if (IServicePathProvider *lpPaths = lpServices->pathProvider())
            return lpPaths->path(CQServiceMgr::kProductId, QStringLiteral("config.ini"));
    }
    QString szFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (szFolder.isEmpty())
        szFolder = QDir::tempPath();
    return QDir(szFolder).filePath(QStringLiteral("config.ini"));
}

// A profile with no storage name is off the record: its pages keep nothing
// on disk. One for the process, gone with the application object.
QWebEngineProfile *offTheRecordProfile()
{
    static QWebEngineProfile *const s_lpProfile = new QWebEngineProfile(qApp);
    return s_lpProfile;
}

QString &setAsideProfile()
{
    static QString s_szAside;
    return s_szAside;
}

QString &stuckProfile()
{
    static QString s_szStuck;
    return s_szStuck;
}

// Whether szProfile is this user's own folder, walked once a process: every view
// shares the default profile, whose folder the engine holds from the first view
// on, so a later view gains nothing from walking its cache again on the GUI thread.
bool isOwnProfileFolder(const QString &szProfile)
{
    static QString s_szChecked;
    static bool s_blOwn = false;
    if (szProfile != s_szChecked) {
        QString szAside;
        bool blStuck = false;
        s_blOwn = keepOnlyOwnFolderTree(szProfile, &szAside, &blStuck);
        if (!szAside.isEmpty())
            setAsideProfile() = szAside;
        if (blStuck)
            stuckProfile() = szProfile;
        s_szChecked = szProfile;
    }
    return s_blOwn;
}

} // namespace

QUIWebEngineView::QUIWebEngineView(QWidget *parent)
    : QWebEngineView(parent)
{
    const QString szFolder = profileFolderFromConfigPath(configFilePath());
    const QString szProfile = szFolder.isEmpty() ? QString() : QDir(szFolder).filePath(QStringLiteral("QtWebEngine"));
    // The profile folder is the user's own, or the pages keep nothing on disk.
    // One that others could reach is not closed and trusted: they may have
    // left links or folders of theirs inside, and the engine would write its
    // cache into them; it is set aside whole and made anew.
    // Every page the view shows keeps to the origin it was asked to load.
    const bool blOwn = !szProfile.isEmpty() && isOwnProfileFolder(szProfile);
    if (!blOwn) {
        setPage(new CQWebPage(offTheRecordProfile(), this));
        return;
    }
    setPage(new CQWebPage(this));
    // The default profile is shared by every view of the process; each view sets the same values.
    // Everything it writes stays inside the folder checked above: the engine
    // keeps its cache in a "Cache" folder of the cache path, which must not be
    // an entry of the data folder nobody checks.
    QWebEngineProfile *lpProfile = page()->profile();
    lpProfile->setCachePath(szProfile);
    lpProfile->setPersistentStoragePath(szProfile + QStringLiteral("/Default"));
    lpProfile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    lpProfile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
}

QUIWebEngineView::~QUIWebEngineView() = default;

QString QUIWebEngineView::takeSetAsideProfile()
{
    return std::exchange(setAsideProfile(), QString());
}

QString QUIWebEngineView::takeStuckProfile()
{
    return std::exchange(stuckProfile(), QString());
}

QString QUIWebEngineView::profileFolderFromConfigPath(const QString &szConfigPath)
{
    QString szFolder = szConfigPath;
    return szFolder.remove(QStringLiteral("config.ini"), Qt::CaseSensitive);
}

bool QUIWebEngineView::event(QEvent *event)
{
    // The page renders in a child widget made after construction: watch each
    // child as it is polished, so wheel events reach the filter first.
    if (event->type() == QEvent::ChildPolished) {
        if (QObject *lpChild = static_cast<QChildEvent *>(event)->child()) {
            m_lpRenderChild = lpChild;
            lpChild->installEventFilter(this);
        }
    }
    return QWebEngineView::event(event);
}

bool QUIWebEngineView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && QApplication::keyboardModifiers() == Qt::ControlModifier)
        return true;
    return QWebEngineView::eventFilter(watched, event);
}

CQWebPage *QUIWebEngineView::webPage() const
{
    return qobject_cast<CQWebPage *>(page());
}

void QUIWebEngineView::loadHome(const QUrl &stUrl)
{
    if (CQWebPage *lpPage = webPage())
        lpPage->setHomeUrl(stUrl);
    setUrl(stUrl);
}

bool QUIWebEngineView::showsAllowedPage() const
{
    const CQWebPage *lpPage = webPage();
    return lpPage && lpPage->showsAllowedPage();
}
