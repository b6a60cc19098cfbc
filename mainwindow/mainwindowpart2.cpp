/*
 * Reacts to edits in the base-name fields of the main window. Text edits first pass a filter for
 * characters not allowed in file names, and spin box changes go straight to the refresh. A refresh
 * collects the parameters, then updates the spin box limits and the preview. One timer is shared
 * by the three text fields to close the warning tip.
 */
#include "mainwindowpart2.h"

#include "CFramelessWindow.h"
#include "ui_CFramelessWindow.h"

#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

mainwindowpart2::mainwindowpart2(QObject *parent)
    : QObject(parent)
    , mainWindow(qobject_cast<CFramelessWindow *>(parent))
    , ui(mainWindow ? mainWindow->ui : nullptr)
    , closeTimer(new QTimer(this))
{
    // With a parent of another type nothing is connected, which keeps the slots, which use
    // mainWindow and ui unchecked, from being called by these signals.
    if (!ui)
        return;
    connect(ui->editBaseNameNew, SIGNAL(textChanged()), this, SLOT(newBaseNameChanged()));
    connect(closeTimer, SIGNAL(timeout()), this, SLOT(closeTooltip()));
    connect(ui->editBaseNameInsertInsert, SIGNAL(textChanged()), this, SLOT(additionalBaseNameChanged()));
    connect(ui->editBaseNameDeleteSearch, SIGNAL(textChanged()), this, SLOT(deleteContentChanged()));
    connect(ui->spinBaseNameDeleteOffset, SIGNAL(valueChanged(int)), this, SLOT(deleteOffsetChanged(int)));
    connect(ui->spinBaseNameDeleteNum, SIGNAL(valueChanged(int)), this, SLOT(deleteLengthChanged(int)));
}

void mainwindowpart2::newBaseNameChanged()
{
    if (checkField(ui->editBaseNameNew, newNameFilter, 1000))
        refreshBaseName();
}

void mainwindowpart2::closeTooltip()
{
    // A QTimer repeats unless set to single shot, so it is stopped for the tip to be closed once.
    closeTimer->stop();
    mainWindow->hideRuleTextTip();
}

void mainwindowpart2::additionalBaseNameChanged()
{
    if (checkField(ui->editBaseNameInsertInsert, insertTextFilter, 2000))
        refreshBaseName();
}

void mainwindowpart2::deleteContentChanged()
{
    if (checkField(ui->editBaseNameDeleteSearch, deleteTextFilter, 2000))
        refreshBaseName();
}

void mainwindowpart2::deleteOffsetChanged(int)
{
    refreshBaseName();
}

void mainwindowpart2::deleteLengthChanged(int)
{
    refreshBaseName();
}

void mainwindowpart2::refreshBaseName()
{
    mainWindow->collectBaseNameParams();
    mainWindow->updateSpinBoxLimits();
    mainWindow->updatePreview(false);
}

bool mainwindowpart2::checkField(QTextEdit *lpField, CRuleTextFilter &stFilter, int nTipMs)
{
    // setPlainText() resets the cursor, so the position is put back afterwards. It also emits
    // textChanged(), which enters the field's slot again unless signals are blocked.
    const auto fnSetText = [lpField](const QString &szNew, int nCursor) {
        lpField->setPlainText(szNew);
        QTextCursor stCursor = lpField->textCursor();
        stCursor.setPosition(nCursor);
        lpField->setTextCursor(stCursor);
    };
    return mainWindow->filterRuleText(
        lpField, stFilter, lpField->toPlainText(), lpField->textCursor().position(), fnSetText,
        CRuleTextFilter::tipText(tr("The file name cannot contain any of the following characters:")), closeTimer,
        nTipMs);
}
