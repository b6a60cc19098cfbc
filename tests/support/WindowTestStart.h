#pragma once

#include <QString>

// The start every window test shares. A helper cannot skip the test that
// calls it, so it says why not and each test skips in one line:
//     if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty()) QSKIP(qPrintable(szMissing));
namespace WindowTest {

// Watches the form for problems and installs the program's translations, so
// the window reads as users see it (missing translations fail the test), then
// tells why this display cannot hold a test driven the user's way: not an X
// display, or one that takes no XTest input. Empty when it can.
[[nodiscard]] QString prepare();

} // namespace WindowTest
