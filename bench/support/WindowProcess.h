#pragma once

#include <QApplication>

// The application object of a benchmark that builds the main window, made once
// the process is prepared for it: the time zone kept as the program's own start
// keeps it; a throw-away home, so that settings, web profile and runtime files
// stay out of the user's; the offscreen platform unless the caller chose one;
// the form holds a web view, whose engine needs shared GL contexts, will not
// start as root with its sandbox, and needs the software scene graph on the
// offscreen platform.
class CWindowBenchApp : public QApplication
{
public:
    CWindowBenchApp(int &argc, char *argv[]);
};
