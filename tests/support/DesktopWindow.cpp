#include "DesktopWindow.h"

#include "AppLocale.h"
#include "FormTestSupport.h"
#include "OperParamStore.h"
#include "XInput.h"

#include <QApplication>
#include <QtTest>

namespace DesktopWindow {

QString start(std::unique_ptr<CWindowFixture> &stFixture)
{
    FormTest::watchForProblems();
    if (!XInput::available())
        return QStringLiteral("no X input on this server");
    if (installTranslators(qApp, QStringLiteral(VELMO_BIN_DIR "/translations")) <= 0)
        return QStringLiteral("no translations in " VELMO_BIN_DIR "/translations");
    operParamStore().businessType = BusinessRenameFile;
    stFixture = std::make_unique<CWindowFixture>();
    if (!stFixture->showPlaced())
        return QStringLiteral("the window was not shown and given the focus by the window manager");
    return QString();
}

void end(std::unique_ptr<CWindowFixture> &stFixture)
{
    stFixture.reset();
    QVERIFY2(FormTest::problems().isEmpty(), qPrintable(FormTest::problems().join('\n')));
}

} // namespace DesktopWindow
