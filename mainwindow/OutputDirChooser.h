#pragma once

#include <QEvent>
#include <QObject>
#include <QString>
#include <functional>

class QKeyEvent;
class QLabel;
class QMouseEvent;
class QWidget;

// The field that shows an output folder, with its "…" picture: a click
// anywhere on it opens the folder picker, as a button does (pressed while the
// button is down, opened on its release over the field, a release elsewhere
// cancels), and so do Space, Return and Enter while it has the keyboard focus,
// which it takes by Tab like any control. The picture follows the pointer, the
// press and the enabled state.
class COutputDirChooser : public QObject
{
    Q_OBJECT

public:
    enum class EmLook { Normal, Hover, Pressed, Disabled };
    // The picture of each look (a resource path).
    static QString imageOf(EmLook emLook);
    // The label's style sheet that shows emLook.
    static QString sheetOf(EmLook emLook);

    // Watches lpField for as long as it lives; fnChoose opens the picker.
    COutputDirChooser(QWidget *lpField, QLabel *lpPicture, std::function<void()> fnChoose);

protected:
    bool eventFilter(QObject *lpWatched, QEvent *lpEvent) override;

private:
    void show(EmLook emLook);
    // Pointer input; true when it was the field's.
    bool mouseEvent(QEvent::Type emType, const QMouseEvent *lpMouse);
    bool keyPress(const QKeyEvent *lpKey);
    // Opens the picker; the look afterwards follows the pointer.
    void choose();
    // The look of the field at rest: under the pointer or not.
    EmLook restingLook() const;

    QWidget *m_field;
    QLabel *m_picture;
    std::function<void()> m_choose;
    bool m_blPressed = false; // the left button went down on the field and is still down
};
