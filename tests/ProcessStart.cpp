// Linked into every test program: before main(), the process is set up as the
// program's own start sets it up (prepareProgramProcess), so that window tests
// build the window under the same conditions as the program does. The system
// locale is the one CTest gives (C.UTF-8, no language: names sort in the
// program's own Chinese order), whoever starts the test and from whatever shell.
// The process lives in a throw-away home: HOME and the XDG folders of the user's
// files point into a temporary folder removed at exit, so that a test which
// builds the window or writes the data folder without a home of its own never
// touches the user's settings, web profile or desktop. Tests that need a home of
// their own still make one.

#include "ProcessStart.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>
#include <memory>
#include <utility>

namespace {

class CThrowAwayHome
{
public:
    CThrowAwayHome()
    {
        // A test that starts its own program as a child shares its home; the
        // parent removes it (a child killed on purpose could not).
        const QByteArray szShared = qgetenv(kHomeVariable);
        if (!szShared.isEmpty() && qgetenv("HOME") == szShared && QFileInfo(QFile::decodeName(szShared)).isDir())
            return;
        m_home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/velmo-test-home-XXXXXX"));
        if (!m_home->isValid())
            qFatal("no throw-away home: %s", qPrintable(m_home->errorString()));
        // Without XAUTHORITY, X clients look for the display's cookie in the home.
        const QString szCookie = QDir::homePath() + QStringLiteral("/.Xauthority");
        if (!qEnvironmentVariableIsSet("XAUTHORITY") && QFileInfo::exists(szCookie))
            qputenv("XAUTHORITY", QFile::encodeName(szCookie));
        const QByteArray szHome = QFile::encodeName(m_home->path());
        qputenv("HOME", szHome);
        qputenv(kHomeVariable, szHome);
        for (const auto &stFolder : {std::make_pair("XDG_CONFIG_HOME", "/.config"),
                                     std::make_pair("XDG_DATA_HOME", "/.local/share"),
                                     std::make_pair("XDG_CACHE_HOME", "/.cache"),
                                     std::make_pair("XDG_STATE_HOME", "/.local/state")}) {
            const QString szPath = m_home->path() + QLatin1String(stFolder.second);
            QDir().mkpath(szPath);
            qputenv(stFolder.first, QFile::encodeName(szPath));
        }
    }

private:
    static constexpr const char *kHomeVariable = "VELMO_TEST_HOME";
    std::unique_ptr<QTemporaryDir> m_home;
};

struct CPrepare
{
    CPrepare()
    {
        qputenv("LC_ALL", QByteArray("C.UTF-8"));
        prepareProgramProcess();
    }
    CThrowAwayHome home;
} g_prepare;

} // namespace
