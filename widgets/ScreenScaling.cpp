#include "ScreenScaling.h"

#include <QGuiApplication>

void setScreenScaling()
{
#ifdef Q_OS_WIN
    // Windows gives the factor the user chose in the display settings (125 %, 150 %).
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#else
    // X11 gives only the monitor's size in millimetres: a factor such as 1.0012
    // or 1.04 that no desktop setting asked for, which blurs every picture and
    // leaves one-pixel gaps where hidden widgets were. Whole factors, as the
    // desktop itself scales; QT_SCALE_FACTOR_ROUNDING_POLICY still decides.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
#endif
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
}
