#include "ServiceSettings.h"

#include "ComponentLoader.h"

#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

QString productDataFolder(const QString &strProductId)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + strProductId;
}

QString serviceSettingsFile(const QString &strProductId)
{
    return productDataFolder(strProductId) + QStringLiteral("/service.ini");
}

bool isHttpUrl(const QUrl &stUrl)
{
    const QString strScheme = stUrl.scheme().toLower();
    return stUrl.isValid() && !stUrl.host().isEmpty()
        && (strScheme == QLatin1String("http") || strScheme == QLatin1String("https"));
}

QString httpAddress(const QString &strText)
{
    if (!isHttpUrl(QUrl(strText.trimmed(), QUrl::StrictMode)))
        return QString();
    return strText.trimmed();
}

QString configuredAddress(const QString &strProductId, const QString &strKey)
{
    const QSettings ini(serviceSettingsFile(strProductId), QSettings::IniFormat);
    return httpAddress(ini.value(strKey).toString());
}

CServiceSettings CServiceSettings::load(const QString &strProductId)
{
    const QSettings ini(serviceSettingsFile(strProductId), QSettings::IniFormat);
    CServiceSettings settings;
    settings.strServiceComponentFile = ini.value(QStringLiteral("component/file"), QString::fromLatin1(kBuiltinServiceFile)).toString();
    settings.strAppSecret = ini.value(QStringLiteral("credentials/appSecret")).toString();
    settings.strAppId = ini.value(QStringLiteral("credentials/appId")).toString();
    settings.strAppKey = ini.value(QStringLiteral("credentials/appKey")).toString();
    settings.strRsaPrivateKey = ini.value(QStringLiteral("credentials/rsaPrivateKey")).toString();
    settings.strServiceBaseUrl = httpAddress(ini.value(QStringLiteral("addresses/serviceBase")).toString());
    settings.strWebManagerUrl = httpAddress(ini.value(QStringLiteral("addresses/webManager")).toString());
    settings.strProductPageUrl = httpAddress(ini.value(QStringLiteral("addresses/productPage")).toString());
    settings.strLogServiceUrl = httpAddress(ini.value(QStringLiteral("addresses/logService")).toString());
    settings.strTutorialUrl = httpAddress(ini.value(QLatin1String(kTutorialAddressKey)).toString());
    settings.strFeedbackBaseUrl = httpAddress(ini.value(QStringLiteral("addresses/feedbackBase")).toString());
    settings.strAdvertBaseUrl = httpAddress(ini.value(QStringLiteral("addresses/advertBase")).toString());
    settings.strFeedbackKey = ini.value(QStringLiteral("credentials/feedbackKey")).toString();
    return settings;
}
