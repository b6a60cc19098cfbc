#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QDialog;
class QObject;
class QWidget;

// Answers a dialog the way a user would: "Esc", "Enter", or the object name of
// a push button to click.
void answerDialog(QDialog *lpDialog, const QString &szAction);
// Runs the dialog modally, answers it from inside the loop and returns exec's result.
int execAnswering(QDialog *lpDialog, const QString &szAction);

// Presses emButton at stAt on lpWidget and moves the mouse by stDelta with the
// button held, as real events to that widget.
void pressAndDrag(QWidget *lpWidget, Qt::MouseButton emButton, const QPoint &stAt, const QPoint &stDelta);

// Calls fnAct with what fnFind finds once it shows, polled on a timer owned by
// lpOwner: from inside the loop of a menu or dialog that a click opens meanwhile.
void actWhenShown(QObject *lpOwner, const std::function<QWidget *()> &fnFind,
                  const std::function<void(QWidget *)> &fnAct);
