/*
 * Builds the rename window for a desktop test and tears it down; the caller's pointer owns it in
 * between.
 */
#include "DesktopWindow.h"

#include "FormTestSupport.h"
#include "OperParamStore.h"
#include "WindowTestStart.h"

#include <QApplication>
#include <QtTest>

namespace DesktopWindow {

QString start(std::unique_ptr<CWindowFixture> &stFixture)
{
    const QString szMissing = WindowTest::prepare();
    if (!szMissing.isEmpty())
        return szMissing;
    operParamStore().businessType = BusinessRenameFile;
    stFixture = std::make_unique<CWindowFixture>();
    // On failure the fixture stays in stFixture, so the window lives until end() or its owner
    // drops it.
    if (!stFixture->showPlaced())
        return QStringLiteral("the window was not shown and given the focus by the window manager");
    return QString();
}

void end(std::unique_ptr<CWindowFixture> &stFixture)
{
    // Destroyed first, so that problems logged during destruction are still in the list checked
    // next.
    stFixture.reset();
    QVERIFY2(FormTest::problems().isEmpty(), qPrintable(FormTest::problems().join('\n')));
}

} // namespace DesktopWindow
