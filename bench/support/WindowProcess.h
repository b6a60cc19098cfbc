#pragma once

// Before the application object of a benchmark that builds the main window:
// a throw-away home, so that settings, web profile and runtime files stay out
// of the user's; the offscreen platform unless the caller chose one; the form
// holds a web view, whose engine needs shared GL contexts, will not start as root with its
// sandbox, and needs the software scene graph on the offscreen platform.
void prepareWindowProcess();
