#pragma once

#include <QString>

// The name under which the components keep this product's per-user files.
inline constexpr char kProductDataId[] = "TolvaneOne";

class QUrl;

// Settings of the maker's components, read from "service.ini" in the product's
// per-user data folder. Every value is empty unless configured there (the
// component file name has a default); the program works with them empty.
// Secrets among them are never logged.
struct CServiceSettings
{
    QString strServiceComponentFile;
    QString strAppSecret;
    QString strAppId;
    QString strAppKey;
    QString strRsaPrivateKey;
    // Web addresses: only http and https addresses are taken, others read empty.
    QString strServiceBaseUrl;
    QString strWebManagerUrl;
    QString strProductPageUrl;
    // Where crash reports go; empty means none are sent.
    QString strLogServiceUrl;
    // Pages of the application menu and the bottom bar, and the services behind them.
    QString strTutorialUrl;
    QString strFeedbackBaseUrl;
    QString strAdvertBaseUrl;
    // Access key of the feedback service (a credential, never logged).
    QString strFeedbackKey;

    static CServiceSettings load(const QString &strProductId);
};

// The product's per-user data folder: <XDG data>/<product id>, not created here.
QString productDataFolder(const QString &strProductId);
// The overrides file in that folder.
QString serviceSettingsFile(const QString &strProductId);
// The text when it is an http or https address with a host, else empty.
QString httpAddress(const QString &strText);
// Whether the address is http or https with a host.
bool isHttpUrl(const QUrl &stUrl);
// The http or https address under strKey in the product's service settings,
// read at each call (the file may change while the program runs); empty when
// none is configured.
QString configuredAddress(const QString &strProductId, const QString &strKey);

// Key of the online support page's address in the service settings.
inline constexpr char kSupportAddressKey[] = "addresses/support";
// Key of the online tutorial's address in the service settings.
inline constexpr char kTutorialAddressKey[] = "addresses/tutorial";
