#include "ForeignOwner.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace ForeignOwner {

namespace {

// Runs a command as root of a user namespace in which this user is root and
// its subordinate ids are the other users; whether it succeeded.
bool runAsNamespaceRoot(const QStringList &stCommand)
{
    QProcess stProcess;
    stProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    stProcess.start(QStringLiteral("unshare"), QStringList{QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                                                           QStringLiteral("--map-users=auto"),
                                                           QStringLiteral("--map-groups=auto")}
                                                   + stCommand);
    return stProcess.waitForFinished(60000) && stProcess.exitStatus() == QProcess::NormalExit &&
        stProcess.exitCode() == 0;
}

bool isRoot()
{
    return ::geteuid() == 0;
}

} // namespace

QString unavailable()
{
    if (isRoot())
        return QString();
    static const bool s_blNamespace = runAsNamespaceRoot({QStringLiteral("true")});
    return s_blNamespace ? QString()
                         : QStringLiteral("only root, or a user namespace with this user's subordinate ids "
                                          "(unshare, newuidmap, /etc/subuid), can give an entry to another user");
}

bool give(const QStringList &stPaths)
{
    if (isRoot()) {
        for (const QString &szPath : stPaths) {
            if (::lchown(QFile::encodeName(szPath).constData(), 65534, 65534) != 0)
                return false;
        }
        return true;
    }
    // 65534 in the namespace is one of this user's subordinate ids outside it.
    return unavailable().isEmpty() &&
        runAsNamespaceRoot(QStringList{QStringLiteral("chown"), QStringLiteral("-h"), QStringLiteral("65534:65534"),
                                       QStringLiteral("--")}
                           + stPaths);
}

bool takeBack(const QString &szFolder)
{
    if (isRoot() || szFolder.isEmpty())
        return true;
    // This user is root in the namespace.
    return unavailable().isEmpty() &&
        runAsNamespaceRoot({QStringLiteral("chown"), QStringLiteral("-R"), QStringLiteral("-h"), QStringLiteral("0:0"),
                            QStringLiteral("--"), szFolder});
}

} // namespace ForeignOwner
