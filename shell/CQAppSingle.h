#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLocalServer;
class QLockFile;

// The program's application object, which also tells whether another instance
// runs in this user's session. The running instance holds a lock file and
// listens on a local socket, both named after the executable in the per-user
// runtime folder; a later start that reaches the socket makes the running
// instance bring its main window to the front.
class CQAppSingle : public QApplication
{
    Q_OBJECT

public:
    CQAppSingle(int &argc, char **argv);
    ~CQAppSingle() override;

    bool isRunning() const { return m_bRunning; }
    // Whether this instance holds the single-instance lock; without it (every
    // name for the lock blocked) later starts cannot find it and open their own.
    bool holdsInstanceLock() const { return m_lpMutex != nullptr; }
    // Decides once whether this process is a later start.
    void checkRunning();
    void setMainWindow(QWidget *lpWindow) { m_lpMainWindow = lpWindow; }
    // The title a later start would search for.
    void setWindowTitle(const QString &strTitle) { m_strWindowTitle = strTitle; }

public slots:
    void sltNewLocalConnection();

private:
    QString serverPath() const;
    void startInstanceServer();
    void activateMainWindow();

    QPointer<QWidget> m_lpMainWindow;
    QString m_strWindowTitle;
    bool m_bRunning = false;
    QLocalServer *m_lpServer = nullptr;
    QString m_strServerName;
    int m_nConnectTimeoutMs = 500;
    std::unique_ptr<QLockFile> m_lpMutex;
};
