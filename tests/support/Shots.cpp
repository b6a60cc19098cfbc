#include "Shots.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

QString shotsDir(const QString &szSub)
{
    const QString szDir = qEnvironmentVariableIsEmpty("VELMO_SHOTS_DIR")
                              ? QStringLiteral(VELMO_BIN_DIR "/../screenshots/") + szSub
                              : qEnvironmentVariable("VELMO_SHOTS_DIR");
    QDir().mkpath(szDir);
    return szDir;
}

QImage shownScreen(const QRect &stArea)
{
    // Until its expose event a window counts as unmapped: a repaint then draws
    // nothing, and the server still shows what lay there before.
    for (QWidget *lpTop : QApplication::topLevelWidgets()) {
        if (!lpTop->isVisible())
            continue;
        if (!QTest::qWaitFor([lpTop] { return lpTop->testAttribute(Qt::WA_Mapped); }, 5000))
            return QImage();
        lpTop->repaint();
    }
    QScreen *lpScreen = QGuiApplication::screenAt(stArea.center());
    if (!lpScreen)
        lpScreen = QGuiApplication::primaryScreen();
    return lpScreen->grabWindow(0, stArea.x(), stArea.y(), stArea.width(), stArea.height()).toImage();
}
