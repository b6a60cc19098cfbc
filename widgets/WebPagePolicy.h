#pragma once

#include <QString>
#include <QUrl>

// Where the program's web views may go, and how the program speaks to a page.
//
// A view has a home: the page address it was asked to load, either a web
// address (http or https) or one of the program's own pages. Its pages may
// move within the home's origin. Other web addresses that the user follows
// open in the desktop's browser; everything else is refused.

enum class EmNavigation
{
    Accept,
    OpenExternally,
    Block,
};

// One of the program's own pages, compiled into its resources ("qrc:/web/...").
bool isBundledPage(const QUrl &stUrl);
// Whether a view whose home is stHome may show stPage (and let it use the
// program's bridges): same origin as a home that is a web address, or a
// bundled page beside a bundled home.
bool isAllowedPage(const QUrl &stHome, const QUrl &stPage);
// The verdict on a navigation to stTarget. The first blank page is accepted.
EmNavigation judgeNavigation(const QUrl &stHome, const QUrl &stTarget, bool blLinkClicked, bool blMainFrame);

// Opens an http or https address (parsed in tolerant mode) with the desktop's
// default handler; anything else is refused and false returned.
bool openWebAddress(const QString &szUrl);

// The text as a double-quoted JavaScript string literal of ASCII characters:
// quotes, backslashes, every control character, U+2028, U+2029 and all other
// non-ASCII units escaped, so that it stays one string argument in any script.
QString jsStringLiteral(const QString &szText);
