#include "AppLocale.h"
#include "CFramelessWindow.h"
#include "CQSrvProduct.h"
#include "FileInfo.h"
#include "LocalTimeZone.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    cacheLocalTimeZone();
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-pinch");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The window's web views need contexts shared before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    registerFileInfoMetaTypes();
    installFontSubstitutions();
    app.setStyleSheet(QStringLiteral("*{outline:0px;}"));
    CQSrvProduct product;
    installTranslators(&app);
    CFramelessWindow window;
    window.show();
    return app.exec();
}
