#include "CFramelessWindow.h"
#include "FileInfo.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    registerFileInfoMetaTypes();
    CFramelessWindow window;
    window.show();
    return app.exec();
}
