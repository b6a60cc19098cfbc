#pragma once

// What the tests of the program's web views share: a recorder for the
// addresses handed to the desktop, and scripts run in a page with their answer.

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>

class QWebEnginePage;

// Records what the program hands to the desktop for the given schemes instead
// of opening it, while it lives.
class CUrlRecorder : public QObject
{
    Q_OBJECT

public:
    explicit CUrlRecorder(const QStringList &stSchemes);
    ~CUrlRecorder() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl &stUrl) { opened.append(stUrl); }

private:
    QStringList m_stSchemes;
};

// Runs szCode in the page and waits up to 10 s for its answer (invalid without one).
QVariant runPageScript(QWebEnginePage *lpPage, const QString &szCode);
// Waits until one of the program's pages has picked up its bridge (bridge.js sets window.bridgeReady).
bool waitPageBridge(QWebEnginePage *lpPage, int nTimeoutMs = 20000);
