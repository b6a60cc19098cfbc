/*
 * Turns the two results that QUIWebEngineView hands out about its profile folder into one small
 * tip over a window. Both are taken first, and if both are empty no dialog is created. Otherwise
 * one message is chosen and the dialog is shown without waiting for an answer.
 */
#include "WebProfileNotice.h"

#include "CQDlgTipSimple.h"
#include "QUIWebEngineView.h"

#include <QCoreApplication>
#include <QFileInfo>

void tellIfWebProfileNotOwn(QWidget *lpWindow)
{
    const QString szAside = QUIWebEngineView::takeSetAsideProfile();
    const QString szStuck = QUIWebEngineView::takeStuckProfile();
    if (szAside.isEmpty() && szStuck.isEmpty())
        return;
    // A set-aside folder takes precedence: the message about szStuck appears only when szAside is
    // empty.
    auto *lpTip = new CQDlgTipSimple(lpWindow);
    lpTip->setObjectName(QStringLiteral("webProfileSetAsideTip"));
    lpTip->setSingleButton();
    lpTip->setTitle(QCoreApplication::translate("WebProfileNotice", "Tip"));
    // The name alone: the tip is small, and the folder stays in the program's
    // data folder (the log names the whole path).
    lpTip->setText(
        szAside.isEmpty()
            ? QCoreApplication::translate("WebProfileNotice",
                                          "The web pages' cache folder %1 could be reached by other users and could "
                                          "not be renamed: the web pages keep nothing on disk for now.")
                  .arg(QFileInfo(szStuck).fileName())
            : QCoreApplication::translate("WebProfileNotice",
                                          "The web pages' cache folder could be reached by other users: it was "
                                          "renamed %1 and made anew; nothing in it was deleted.")
                  .arg(QFileInfo(szAside).fileName()));
    // show() returns at once and no pointer is kept, so the dialog has to delete itself when
    // closed.
    lpTip->setAttribute(Qt::WA_DeleteOnClose);
    lpTip->show();
}
