#pragma once

#include "CRuleTextFilter.h"

#include <QObject>

class CFramelessWindow;
class QTextEdit;
class QTimer;
class Ui_CFramelessWindow;

// Live checks of the main window's three multi-line rule texts (the custom
// name, the text to insert and the text to delete), and the refresh after a
// change of the two delete-position spin boxes. Made by the main window with
// itself as parent.
class mainwindowpart2 : public QObject
{
    Q_OBJECT

public:
    explicit mainwindowpart2(QObject *parent = nullptr);

public slots:
    void newBaseNameChanged();
    void closeTooltip();
    void additionalBaseNameChanged();
    void deleteContentChanged();
    void deleteOffsetChanged(int);
    void deleteLengthChanged(int);

private:
    // Filters the field's new text; true when it was accepted and the rules
    // and the preview are to follow it.
    bool checkField(QTextEdit *lpField, CRuleTextFilter &stFilter, int nTipMs);
    void refreshBaseName();

    CFramelessWindow *mainWindow = nullptr;
    Ui_CFramelessWindow *ui = nullptr;
    QTimer *closeTimer = nullptr;
    CRuleTextFilter newNameFilter{231};
    CRuleTextFilter insertTextFilter{231};
    CRuleTextFilter deleteTextFilter{231};
};
