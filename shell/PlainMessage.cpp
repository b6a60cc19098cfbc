/*
 * Shows a modal message box on the GUI thread: a call from that thread blocks until the box is
 * closed, a call from another returns at once.
 */
#include "PlainMessage.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

namespace {
constexpr int kMaxShownChars = 2000;

void showNow(const QString &strCaption, const QString &strText)
{
    QString strShown = strText;
    if (strShown.size() > kMaxShownChars)
        strShown = strShown.left(kMaxShownChars) + QStringLiteral("…");
    QMessageBox box(QMessageBox::NoIcon, strCaption, strShown, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
}

void showPlainMessage(const QString &strCaption, const QString &strText)
{
    QCoreApplication *lpApp = QCoreApplication::instance();
    // Without an application object the message is dropped silently.
    if (!lpApp)
        return;
    if (QThread::currentThread() == lpApp->thread())
        showNow(strCaption, strText);
    else
        QMetaObject::invokeMethod(lpApp, [strCaption, strText] { showNow(strCaption, strText); }, Qt::QueuedConnection);
}
