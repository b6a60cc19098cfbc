/*
 * Readies the process for a window test and turns the first obstacle into a sentence the caller
 * can skip with. Translations are checked before the display, so a broken catalogue fails the test
 * even where no X server runs.
 */
#include "WindowTestStart.h"

#include "AppLocale.h"
#include "FormTestSupport.h"
#include "XInput.h"

#include <QApplication>
#include <QtTest>

namespace WindowTest {

QString prepare()
{
    FormTest::watchForProblems();
    const QString szTranslations = QStringLiteral(VELMO_BIN_DIR "/translations");
    // The program's own catalogue, Qt's and the widgets', as the program installs them.
    if (!QTest::qVerify(installTranslators(qApp, szTranslations) == 3, "installTranslators(qApp, szTranslations) == 3", "",
                        __FILE__, __LINE__))
        return QStringLiteral("no translations in ") + szTranslations;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QStringLiteral("not an X display: ") + QGuiApplication::platformName();
    // Kept apart from the platform check, as available() is false on other platforms too and the
    // message would mislead.
    if (!XInput::available())
        return QStringLiteral("the display takes no XTest input");
    return QString();
}

} // namespace WindowTest
