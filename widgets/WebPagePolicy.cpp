/*
 * Decides where a web view may go, from its home address and the target, and builds text that can
 * be placed in page scripts. A navigation goes through judgeNavigation, which asks isAllowedPage;
 * that compares bundled pages by folder and web pages by origin. No state is kept, so each verdict
 * rests on the arguments alone.
 */
#include "WebPagePolicy.h"

#include "ServiceSettings.h"

#include <QDesktopServices>

namespace {

const QLatin1String kBundledFolder("/web/");

// An address without a port gets its scheme's default, so https on host a and https on a:443 count
// as one origin.
int portOf(const QUrl &stUrl)
{
    const QString szScheme = stUrl.scheme().toLower();
    return stUrl.port(szScheme == QLatin1String("https") ? 443 : 80);
}

bool sameWebOrigin(const QUrl &stA, const QUrl &stB)
{
    return stA.scheme().compare(stB.scheme(), Qt::CaseInsensitive) == 0
        && stA.host().compare(stB.host(), Qt::CaseInsensitive) == 0 && portOf(stA) == portOf(stB);
}

} // namespace

bool isBundledPage(const QUrl &stUrl)
{
    if (!stUrl.isValid() || stUrl.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) != 0
        || !stUrl.host().isEmpty())
        return false;
    // Dot segments are resolved before the prefix test: /web/../x becomes /x and fails it.
    const QString szPath = stUrl.adjusted(QUrl::NormalizePathSegments).path();
    return szPath.startsWith(kBundledFolder) && !szPath.contains(QLatin1String(".."));
}

bool isAllowedPage(const QUrl &stHome, const QUrl &stPage)
{
    if (isBundledPage(stHome))
        return isBundledPage(stPage);
    return isHttpUrl(stHome) && isHttpUrl(stPage) && sameWebOrigin(stHome, stPage);
}

EmNavigation judgeNavigation(const QUrl &stHome, const QUrl &stTarget, bool blLinkClicked, bool blMainFrame)
{
    if (stTarget == QUrl(QStringLiteral("about:blank")))
        return EmNavigation::Accept;
    // Comes before the link test, so a followed link within the home's origin stays in the view
    // instead of opening outside.
    if (isAllowedPage(stHome, stTarget))
        return EmNavigation::Accept;
    if (blLinkClicked && blMainFrame && isHttpUrl(stTarget))
        return EmNavigation::OpenExternally;
    return EmNavigation::Block;
}

bool openWebAddress(const QString &szUrl)
{
    const QUrl stUrl(szUrl, QUrl::TolerantMode);
    if (!isHttpUrl(stUrl))
        return false;
    QDesktopServices::openUrl(stUrl);
    return true;
}

QString jsStringLiteral(const QString &szText)
{
    QString szOut;
    szOut.reserve(szText.size() + 2);
    szOut += QLatin1Char('"');
    for (const QChar ch : szText) {
        const ushort u = ch.unicode();
        switch (u) {
        case '"':
            szOut += QLatin1String("\\\"");
            break;
        case '\\':
            szOut += QLatin1String("\\\\");
            break;
        case '\n':
            szOut += QLatin1String("\\n");
            break;
        case '\r':
            szOut += QLatin1String("\\r");
            break;
        case '\t':
            szOut += QLatin1String("\\t");
            break;
        default:
            if (u < 0x20 || u >= 0x7F)
                szOut += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
            else
                szOut += ch;
        }
    }
    szOut += QLatin1Char('"');
    return szOut;
}
