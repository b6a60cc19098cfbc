#pragma once

#include <QObject>
#include <QStringList>

// Compares the newest version the server configuration announces with the
// installed one and, when the server's is newer, asks the user (a forced
// update only tells) and starts the updater program from the program's
// folder. Callers make one on the stack for one check and close the main
// window when the updater was started.
class CBLLAppUpdate : public QObject
{
    Q_OBJECT

public:
    CBLLAppUpdate() = default;

    // Whether checkUpdate asks the server for a fresh configuration first.
    void setQueryServer(bool blQuery) { m_blQueryServer = blQuery; }
    bool queryServer() const { return m_blQueryServer; }

    // True exactly when the updater was started; with blShowLatest set, an
    // installed version that is the latest is also reported.
    bool checkUpdate(bool blShowLatest);
    // False only when the server offers a greater version than the installed one.
    bool isLatestVersion() const;

    // The folder the updater is started from: the program's own (tests point
    // it at the build's program folder).
    static void setProgramFolder(const QString &szFolder);
    // The updater's arguments: /appfile, /ppid and /verinfo, each as
    // /key="value"; empty when a value holds a quote or a control character.
    static QStringList updaterArguments(const QString &szAppFile, qint64 nPid, const QString &szVersionInfo);
    // The updater's record of what it was given: "TarvUp.args" in the service
    // component's per-user data folder, one argument per line; false when it
    // cannot be written.
    static bool recordUpdaterArguments(const QStringList &stArguments);

private:
    bool m_blQueryServer = false;
};
