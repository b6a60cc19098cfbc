#pragma once

#include "WindowFixture.h"

#include <QString>
#include <memory>

// The start and end of a test of the rename window on a desktop with a window
// manager, driven through X.
namespace DesktopWindow {

// Prepares the test (WindowTest::prepare) and builds the
// window in stFixture, shown where it places itself and given the focus.
// Empty when it is, else why not: the test cannot go on, and says so.
[[nodiscard]] QString start(std::unique_ptr<CWindowFixture> &stFixture);
// Ends the window; any problem seen since start() fails the test.
void end(std::unique_ptr<CWindowFixture> &stFixture);

} // namespace DesktopWindow
