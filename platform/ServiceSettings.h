#pragma once

#include <QString>

// The name under which the components keep this product's per-user files.
inline constexpr char kProductDataId[] = "TolvaneOne";

class QSettings;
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

    // Read only from the user's own file (see readPrivateSettings): defaults otherwise.
    static CServiceSettings load(const QString &strProductId);

private:
    void read(const QSettings &ini);
};

// The product's per-user data folder: <XDG data>/<product id>, not created here.
QString productDataFolder(const QString &strProductId);
// Where the product's per-user files go that need not outlast the session
// (crash text, web profile, hand-over lists, kept feedback, usage events): the
// data folder, made a folder of this user alone; where it cannot be (another
// user's, a link, not writable), a private folder of the product's name in the
// runtime folder stands in, with a warning once: nothing goes into a folder
// others may enter. Empty when neither can be had.
QString privateProductFolder(const QString &strProductId);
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
// The same, from the overrides file strIniFile (read only when it is the user's own).
QString addressIn(const QString &strIniFile, const QString &strKey);

// Key of the online support page's address in the service settings.
inline constexpr char kSupportAddressKey[] = "addresses/support";
// Key of the online tutorial's address in the service settings.
inline constexpr char kTutorialAddressKey[] = "addresses/tutorial";
