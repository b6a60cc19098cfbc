#include "AppLocale.h"
#include "CFramelessWindow.h"
#include "CQSrvProduct.h"
#include "FileInfo.h"
#include "LocalTimeZone.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    cacheLocalTimeZone();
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
