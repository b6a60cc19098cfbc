#include "CBuiltinService.h"

#include "PrivateSettings.h"
#include "ServiceSettings.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QSettings>
#include <QSysInfo>
#include <QUrl>
#include <QUrlQuery>

const char *const CBuiltinService::kLocalVersion = VELMO_VERSION;

namespace {
// The program's own pages, compiled into its resources, stand in for the
// service's pages while no service address is configured.
const char kBundledPages[] = "qrc:/web/";
const char kAdvertPage[] = "advert.html";

// The bundled page that answers a service page path, empty for none.
QUrl bundledPage(const QString &strPagePath)
{
    static const struct
    {
        const char *lpPath;
        const char *lpPage;
    } pages[] = {{"QuestionAdvice/questionAdvice", "feedback.html"}, {"Index/Ad/newClientAd", kAdvertPage}};
    QString strPath = strPagePath;
    while (strPath.startsWith(QLatin1Char('/')))
        strPath.remove(0, 1);
    while (strPath.endsWith(QLatin1Char('?')))
        strPath.chop(1);
    for (const auto &page : pages) {
        if (strPath == QLatin1String(page.lpPath))
            return QUrl(QLatin1String(kBundledPages) + QLatin1String(page.lpPage));
    }
    return QUrl();
}

void addParams(QUrl &url, const QString &strJson)
{
    if (strJson.isEmpty())
        return;
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("params"), QString::fromLatin1(QUrl::toPercentEncoding(strJson)));
    url.setQuery(query);
}

// base + "/" + path with the page's parameters; without a web address as base,
// the bundled page of that path.
QUrl pageAddress(const QString &strBaseUrl, const QString &strPagePath, const QString &strJson)
{
    const QString strBase = httpAddress(strBaseUrl);
    QUrl url;
    if (strBase.isEmpty()) {
        url = bundledPage(strPagePath);
    } else {
        QString strJoined = strBase;
        while (strJoined.endsWith(QLatin1Char('/')))
            strJoined.chop(1);
        QString strPath = strPagePath;
        while (strPath.startsWith(QLatin1Char('/')))
            strPath.remove(0, 1);
        url = QUrl(strJoined + QLatin1Char('/') + strPath);
    }
    if (!url.isEmpty())
        addParams(url, strJson);
    return url;
}
}

void CBuiltinService::release()
{
}

void CBuiltinService::setParentWindow(quintptr)
{
    // Nothing of this component shows a window.
}

void CBuiltinService::setConfigFile(const QString &strPath)
{
    m_strDataFolder = strPath.isEmpty() ? QString() : QFileInfo(strPath).absolutePath();
    m_events.setDataFolder(m_strDataFolder);
}

void CBuiltinService::init(const QString &, const QString &, const QString &, const QString &, const QString &)
{
    // The identification codes, the secret and the base address serve a server
    // this component never talks to; none of them is kept.
}

void CBuiltinService::setWebManagerUrl(const QString &, int)
{
}

int CBuiltinService::fetchContext(int)
{
    return 0;
}

QString CBuiltinService::pageUrl(const QString &strJson, const QString &strPagePath, const QString &strBaseUrl)
{
    QUrl url = pageAddress(strBaseUrl, strPagePath, strJson);
    // The bundled advert strip's button leads to the program's online tutorial;
    // without one configured the page hides the button.
    const QString strTutorial = address(QLatin1String(kTutorialAddressKey));
    if (!strTutorial.isEmpty() && url.adjusted(QUrl::RemoveQuery) == QUrl(QLatin1String(kBundledPages) + QLatin1String(kAdvertPage))) {
        QUrlQuery query(url);
        query.addQueryItem(QStringLiteral("tutorial"), QString::fromLatin1(QUrl::toPercentEncoding(strTutorial)));
        url.setQuery(query);
    }
    return url.toString(QUrl::FullyEncoded);
}

void CBuiltinService::openPage(const QString &, const QString &strPageId, int, const QString &)
{
    // Online support opens the configured support page, when there is one.
    if (strPageId != QLatin1String("pc_button"))
        return;
    const QString strSupport = address(QLatin1String(kSupportAddressKey));
    if (!strSupport.isEmpty())
        QDesktopServices::openUrl(QUrl(strSupport));
}

void CBuiltinService::setClientType(const QString &)
{
}

QString CBuiltinService::aboutUsUrl(const QString &strTheme)
{
    QUrl url(address(QStringLiteral("addresses/about")));
    if (url.isEmpty())
        url = QUrl(QLatin1String(kBundledPages) + QStringLiteral("about.html"));
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("theme"), strTheme);
    // The page shows which version it is about.
    query.addQueryItem(QStringLiteral("version"), QString::fromLatin1(kLocalVersion));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

QString CBuiltinService::signedUrl(const QString &strJson, const QString &strPagePath, const QString &strBaseUrl, const QString &strAccessKey)
{
    QUrl url = pageAddress(strBaseUrl, strPagePath, strJson);
    if (url.isEmpty())
        return QString();
    if (!strAccessKey.isEmpty()) {
        const QByteArray sign = QMessageAuthenticationCode::hash(strJson.toUtf8(), strAccessKey.toUtf8(), QCryptographicHash::Sha256).toHex();
        QUrlQuery query(url);
        query.addQueryItem(QStringLiteral("sign"), QString::fromLatin1(sign));
        url.setQuery(query);
    }
    return url.toString(QUrl::FullyEncoded);
}

QString CBuiltinService::systemInfo()
{
    return QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelVersion();
}

QString CBuiltinService::serverVersion()
{
    return configured(QStringLiteral("version"), QStringLiteral("000"));
}

QString CBuiltinService::productPageUrl()
{
    return m_strProductPageUrl.isEmpty() ? address(QStringLiteral("addresses/productPage")) : m_strProductPageUrl;
}

void CBuiltinService::setProductPageUrl(const QString &strUrl)
{
    m_strProductPageUrl = httpAddress(strUrl);
}

bool CBuiltinService::advertsEnabled()
{
    const QString strValue = configured(QStringLiteral("adverts")).toLower();
    return strValue == QLatin1String("1") || strValue == QLatin1String("true");
}

QString CBuiltinService::statisticsSwitch()
{
    return configured(QStringLiteral("statistics"), QStringLiteral("0"));
}

QString CBuiltinService::value(const QString &strKey)
{
    return configured(strKey);
}

bool CBuiltinService::fetch(int)
{
    // The "server" is the local overrides file: every key of its [server] group.
    m_stServer.clear();
    if (m_strDataFolder.isEmpty())
        return false;
    bool blRead = false;
    // Something else in the file's place cannot be read: said, not taken for "no update".
    const QString strFile = m_strDataFolder + QStringLiteral("/service.ini");
    const bool blOwn = readPrivateSettings(strFile, [this, &blRead](QSettings &ini) {
        ini.beginGroup(QStringLiteral("server"));
        const QStringList keys = ini.childKeys();
        for (const QString &strKey : keys)
            m_stServer.insert(strKey, ini.value(strKey).toString());
        blRead = ini.status() == QSettings::NoError;
    });
    return blOwn && blRead;
}

QString CBuiltinService::localVersion()
{
    return QString::fromLatin1(kLocalVersion);
}

QString CBuiltinService::versionInfo()
{
    return QString::fromLatin1(kLocalVersion);
}

QString CBuiltinService::machineCode()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    if (id.isEmpty())
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex().left(32));
}

QString CBuiltinService::userId()
{
    return QString();
}

QString CBuiltinService::configured(const QString &strKey, const QString &strDefault) const
{
    return m_stServer.value(strKey, strDefault);
}

QString CBuiltinService::address(const QString &strKey) const
{
    if (m_strDataFolder.isEmpty())
        return QString();
    return addressIn(m_strDataFolder + QStringLiteral("/service.ini"), strKey);
}
