#include "DesktopWindow.h"

#include "AppLocale.h"
#include "FormTestSupport.h"
#include "OperParamStore.h"
#include "XInput.h"

#include <QApplication>
#include <QtTest>

namespace DesktopWindow {

void start(std::unique_ptr<CWindowFixture> &stFixture)
{
    FormTest::watchForProblems();
    QVERIFY(XInput::available());
    QVERIFY(installTranslators(qApp, QStringLiteral(VELMO_BIN_DIR "/translations")) > 0);
    operParamStore().businessType = BusinessRenameFile;
    stFixture = std::make_unique<CWindowFixture>();
    QVERIFY(stFixture->showPlaced());
}

void end(std::unique_ptr<CWindowFixture> &stFixture)
{
    stFixture.reset();
    QVERIFY2(FormTest::problems().isEmpty(), qPrintable(FormTest::problems().join('\n')));
}

} // namespace DesktopWindow
