/*
 * Finds the product's per-user folders and reads its service settings from the INI file there.
 * Reading goes through readPrivateSettings, which hands over empty settings when the file is not
 * admitted, so the callers need no error path of their own. Web addresses pass through httpAddress
 * on the way in, while credentials are taken as they stand. The data folder is only named by
 * productDataFolder; privateProductFolder is what makes it.
 */
#include "ServiceSettings.h"

#include "ComponentLoader.h"
#include "PrivateFiles.h"
#include "PrivateSettings.h"
#include "RuntimeFolder.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <atomic>

QString productDataFolder(const QString &strProductId)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + strProductId;
}

QString privateProductFolder(const QString &strProductId)
{
    const QString strFolder = productDataFolder(strProductId);
    if (makePrivateFolder(strFolder))
        return strFolder;
    const QString strStandIn = runtimeEntryPath(strProductId);
    const bool blStandIn = !strStandIn.isEmpty() && makePrivateFolder(strStandIn);
    // One flag serves the whole process, whatever the product id: exchange lets just the first
    // failing call warn, even when several threads arrive together. The folders are still tried
    // again on each call.
    static std::atomic<bool> blWarned{false};
    if (!blWarned.exchange(true)) {
        if (blStandIn)
            qWarning("%s cannot be made a folder of this user alone: %s stands in",
                     qPrintable(QDir::toNativeSeparators(strFolder)), qPrintable(QDir::toNativeSeparators(strStandIn)));
        else
            qWarning("%s cannot be made a folder of this user alone, and no private folder stands in: crash reports, "
                     "kept feedback and hand-over lists are off",
                     qPrintable(QDir::toNativeSeparators(strFolder)));
    }
    return blStandIn ? strStandIn : QString();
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
    return addressIn(serviceSettingsFile(strProductId), strKey);
}

QString addressIn(const QString &strIniFile, const QString &strKey)
{
    QString strAddress;
    // The result of the read can be ignored: a refused file gives settings without the key, whose
    // empty text httpAddress turns into an empty address.
    readPrivateSettings(strIniFile, [&](const QSettings &ini) { strAddress = httpAddress(ini.value(strKey).toString()); });
    return strAddress;
}

CServiceSettings CServiceSettings::load(const QString &strProductId)
{
    CServiceSettings settings;
    readPrivateSettings(serviceSettingsFile(strProductId), [&settings](const QSettings &ini) { settings.read(ini); });
    return settings;
}

void CServiceSettings::read(const QSettings &ini)
{
    CServiceSettings &settings = *this;
    // The default applies only when the key is missing; a key present with an empty value gives an
    // empty file name.
    settings.strServiceComponentFile = ini.value(QStringLiteral("component/file"), QString::fromLatin1(kBuiltinServiceFile)).toString();
    settings.strAppSecret = ini.value(QStringLiteral("credentials/appSecret")).toString();
    settings.strAppId = ini.value(QStringLiteral("credentials/appId")).toString();
    settings.strAppKey = ini.value(QStringLiteral("credentials/appKey")).toString();
    settings.strRsaPrivateKey = ini.value(QStringLiteral("credentials/rsaPrivateKey")).toString();
    // An address that fails the test reads the same as one not configured. QSettings takes an
    // unquoted comma in an INI value as a list separator, so an address holding one must be quoted
    // in the file.
    settings.strServiceBaseUrl = httpAddress(ini.value(QStringLiteral("addresses/serviceBase")).toString());
    settings.strWebManagerUrl = httpAddress(ini.value(QStringLiteral("addresses/webManager")).toString());
    settings.strProductPageUrl = httpAddress(ini.value(QStringLiteral("addresses/productPage")).toString());
    settings.strLogServiceUrl = httpAddress(ini.value(QStringLiteral("addresses/logService")).toString());
    settings.strTutorialUrl = httpAddress(ini.value(QLatin1String(kTutorialAddressKey)).toString());
    settings.strFeedbackBaseUrl = httpAddress(ini.value(QStringLiteral("addresses/feedbackBase")).toString());
    settings.strAdvertBaseUrl = httpAddress(ini.value(QStringLiteral("addresses/advertBase")).toString());
    settings.strFeedbackKey = ini.value(QStringLiteral("credentials/feedbackKey")).toString();
}
