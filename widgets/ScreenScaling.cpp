#include "ScreenScaling.h"

#include "DesktopDpi.h"

#include <QGuiApplication>
#include <QtMath>

double desktopScaleFactor(double dDpi)
{
    return qMax(1.0, qRound(dDpi / 96.0 * 4.0) / 4.0);
}

void setScreenScaling()
{
#ifdef Q_OS_WIN
    // Windows gives the factor the user chose in the display settings (125 %, 150 %).
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#else
    // The panels are laid out in pixels of a 96 DPI design, so text and layout
    // must grow by one factor. Qt on X11 takes the text's DPI from Xft.dpi but
    // scales the layout only by whole factors, and without Xft.dpi reads the
    // monitor's millimetres (a factor such as 1.0012 or 1.04 that no setting
    // asked for, blurring every picture). So the program takes the desktop's
    // DPI itself, rounds its factor to a quarter (96 -> 1, 120 -> 1.25, 144 ->
    // 1.5) and draws text at 96 logical DPI inside that factor. A factor the
    // user asks for with QT_SCALE_FACTOR multiplies it; a user who set the
    // font DPI or each screen's factor has chosen already.
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI") && qEnvironmentVariableIsEmpty("QT_SCREEN_SCALE_FACTORS")) {
        bool blOk = false;
        double dUserFactor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&blOk);
        if (!blOk || dUserFactor <= 0)
            dUserFactor = 1;
        qputenv("QT_SCALE_FACTOR", QByteArray::number(desktopScaleFactor(desktopDpi()) * dUserFactor));
        qputenv("QT_FONT_DPI", "96");
    }
    // With the font DPI at 96 each screen's own factor is 1; where the user
    // set it, whole factors as before.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
#endif
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
}
