#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

// The field that shows an output folder, with its "…" picture: a click
// anywhere on it opens the folder picker, and so do Space, Return and Enter
// while it has the keyboard focus, which it takes by Tab like any control. The
// picture follows the pointer, the press and the enabled state.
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

    QWidget *m_field;
    QLabel *m_picture;
    std::function<void()> m_choose;
};
