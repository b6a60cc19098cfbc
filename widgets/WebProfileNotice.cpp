#include "WebProfileNotice.h"

#include "CQDlgTipSimple.h"
#include "QUIWebEngineView.h"

#include <QCoreApplication>
#include <QFileInfo>

void tellIfWebProfileSetAside(QWidget *lpWindow)
{
    const QString szAside = QUIWebEngineView::takeSetAsideProfile();
    if (szAside.isEmpty())
        return;
    auto *lpTip = new CQDlgTipSimple(lpWindow);
    lpTip->setObjectName(QStringLiteral("webProfileSetAsideTip"));
    lpTip->setSingleButton();
    lpTip->setTitle(QCoreApplication::translate("WebProfileNotice", "Tip"));
    // The name alone: the tip is small, and it stays beside the new folder
    // (the log names the whole path).
    lpTip->setText(QCoreApplication::translate("WebProfileNotice",
                                               "The web pages' cache folder could be changed by other users: it was "
                                               "renamed %1 and made anew; nothing in it was deleted.")
                       .arg(QFileInfo(szAside).fileName()));
    lpTip->setAttribute(Qt::WA_DeleteOnClose);
    lpTip->show();
}
