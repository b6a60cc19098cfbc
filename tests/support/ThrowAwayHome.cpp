/*
 * Points HOME and the XDG folders at a temporary folder, or keeps the one a parent process set up.
 * A marker variable holding the same path as HOME tells the two cases apart. It has to be
 * constructed before anything looks up the user's folders.
 */
#include "ThrowAwayHome.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <utility>

namespace {
constexpr const char *kHomeVariable = "VELMO_TEST_HOME";
}

CThrowAwayHome::CThrowAwayHome()
{
    const QByteArray szShared = qgetenv(kHomeVariable);
    // The marker must match HOME and the folder must still exist, or a new home is made. When
    // sharing, m_home stays null, so this object removes nothing.
    if (!szShared.isEmpty() && qgetenv("HOME") == szShared && QFileInfo(QFile::decodeName(szShared)).isDir())
        return;
    m_home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/velmo-test-home-XXXXXX"));
    if (!m_home->isValid())
        qFatal("no throw-away home: %s", qPrintable(m_home->errorString()));
    // Without XAUTHORITY, X clients look for the display's cookie in the home.
    const QString szCookie = QDir::homePath() + QStringLiteral("/.Xauthority");
    // The cookie's path was taken while HOME still named the former home, so this has to precede
    // the change below.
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
