/*
 * Drives widgets with synthetic Qt events, using timers where the action must happen inside an
 * event loop that blocks the caller.
 */
#include "DialogActions.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

void answerDialog(QDialog *lpDialog, const QString &szAction)
{
    if (szAction == QLatin1String("Esc")) {
        QTest::keyClick(lpDialog, Qt::Key_Escape);
    } else if (szAction == QLatin1String("Enter")) {
        QTest::keyClick(lpDialog, Qt::Key_Return);
    } else {
        auto *lpButton = lpDialog->findChild<QPushButton *>(szAction);
        // Returns from this function when no button has that name, so the click never gets a null
        // pointer.
        QVERIFY2(lpButton, qPrintable(szAction));
        QTest::mouseClick(lpButton, Qt::LeftButton);
    }
}

int execAnswering(QDialog *lpDialog, const QString &szAction)
{
    // Queued before exec() blocks, it fires once the dialog's loop runs.
    QTimer::singleShot(0, lpDialog, [lpDialog, szAction] { answerDialog(lpDialog, szAction); });
    return lpDialog->exec();
}

void pressAndDrag(QWidget *lpWidget, Qt::MouseButton emButton, const QPoint &stAt, const QPoint &stDelta)
{
    QMouseEvent press(QEvent::MouseButtonPress, stAt, lpWidget->mapToGlobal(stAt), emButton, emButton, {});
    QApplication::sendEvent(lpWidget, &press);
    const QPoint to = stAt + stDelta;
    // A move has no button of its own; the held one goes in the buttons state.
    QMouseEvent move(QEvent::MouseMove, to, lpWidget->mapToGlobal(to), Qt::NoButton, emButton, {});
    QApplication::sendEvent(lpWidget, &move);
}

void actWhenShown(QObject *lpOwner, const std::function<QWidget *()> &fnFind,
                  const std::function<void(QWidget *)> &fnAct)
{
    // Each miss queues one new timer, so fnAct runs at most once. The functions are captured by
    // copy, as the caller's references may be gone by then.
    QTimer::singleShot(10, lpOwner, [=]() {
        QWidget *lpShown = fnFind();
        if (lpShown && lpShown->isVisible())
            fnAct(lpShown);
        else
            actWhenShown(lpOwner, fnFind, fnAct);
    });
}
