/*
 * Maps the Windows font names to one CJK family and installs the translation files found in a
 * folder. The two steps are independent of each other.
 */
#include "AppLocale.h"

#include <QCoreApplication>
#include <QFont>
#include <QTranslator>

QStringList windowsFontFamilies()
{
    // Lookups ignore case, so one spelling of each name is enough.
    return {QStringLiteral("Microsoft YaHei"), QStringLiteral("Microsoft YaHei UI"), QStringLiteral("MicrosoftYaHei"),
            QStringLiteral("微软雅黑")};
}

QString cjkFallbackFamily()
{
    return QStringLiteral("Noto Sans CJK SC");
}

void installFontSubstitutions()
{
    for (const QString &szFamily : windowsFontFamilies())
        QFont::insertSubstitution(szFamily, cjkFallbackFamily());
}

int installTranslators(QCoreApplication *lpApp, const QString &szDir)
{
    const QString szFolder =
        szDir.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/translations") : szDir;
    int nLoaded = 0;
    // Qt asks the translator installed last first, so a text found in several files comes from the
    // later one in this list. A translator that fails to load is deleted at once rather than left
    // to lpApp.
    for (const char *szName : {"app_zh_CN.qm", "qt_zh_CN.qm", "widgets.qm"}) {
        auto *lpTranslator = new QTranslator(lpApp);
        if (lpTranslator->load(QString::fromLatin1(szName), szFolder)) {
            QCoreApplication::installTranslator(lpTranslator);
            ++nLoaded;
        } else {
            delete lpTranslator;
        }
    }
    return nLoaded;
}
