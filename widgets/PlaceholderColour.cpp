/*
 * Keeps placeholder text at half the opacity of typed text in edit widgets. One filter on the
 * application sees the events that can replace a palette and passes the widget concerned to apply,
 * which recomputes the colour from the current text colour. Installation needs an existing
 * application object.
 */
#include "PlaceholderColour.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void PlaceholderColour::install()
{
    static PlaceholderColour *s_lpFilter = nullptr;
    if (s_lpFilter || !qApp)
        return;
    s_lpFilter = new PlaceholderColour(qApp);
    qApp->installEventFilter(s_lpFilter);
    // Widgets polished before the filter was installed may send no further event, so they are
    // treated here.
    for (QWidget *lpWidget : QApplication::allWidgets())
        apply(lpWidget);
}

bool PlaceholderColour::apply(QWidget *lpWidget)
{
    if (!qobject_cast<QLineEdit *>(lpWidget) && !qobject_cast<QTextEdit *>(lpWidget)
        && !qobject_cast<QPlainTextEdit *>(lpWidget))
        return false;
    QPalette stPalette = lpWidget->palette();
    bool blChanged = false;
    for (const QPalette::ColorGroup emGroup : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QColor stColour = stPalette.color(emGroup, QPalette::Text);
        // Alpha is halved as an integer: an opaque 255 becomes 127.
        stColour.setAlpha(stColour.alpha() / 2);
        if (stPalette.color(emGroup, QPalette::PlaceholderText) != stColour) {
            stPalette.setColor(emGroup, QPalette::PlaceholderText, stColour);
            blChanged = true;
        }
    }
    // Only a change: setting the palette sends another palette change.
    if (blChanged)
        lpWidget->setPalette(stPalette);
    return true;
}

bool PlaceholderColour::eventFilter(QObject *lpWatched, QEvent *lpEvent)
{
    switch (lpEvent->type()) {
    case QEvent::Polish:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        if (lpWatched->isWidgetType())
            apply(static_cast<QWidget *>(lpWatched));
        break;
    default:
        break;
    }
    // False lets the event go on to the widget, which still has to handle it.
    return false;
}
