#pragma once

#include <QObject>

class QWidget;

// A style sheet that sets a text colour (QLineEdit{color:...}) gives the
// placeholder that colour too, so a hint reads like typed text. Installed on
// the application, this filter gives every line, text and plain-text edit its
// placeholder colour back whenever a style polishes it: the text colour at
// half opacity, as Qt's own palettes have it.
class PlaceholderColour : public QObject
{
    Q_OBJECT

public:
    // Installs the filter on the application once; it lives as long as the application.
    static void install();
    // Gives lpWidget's placeholder its colour when it is an edit; whether it is one.
    static bool apply(QWidget *lpWidget);

protected:
    bool eventFilter(QObject *lpWatched, QEvent *lpEvent) override;

private:
    using QObject::QObject;
};
