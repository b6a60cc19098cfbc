#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A folder seen through a FUSE file system of tests/support (a python3-fusepy
// script taking BACKING MOUNTPOINT and then stArgs) over a folder beside it,
// "<folder>.backing"; unmounted when it goes, lazily as a last resort.
class CFuseMount
{
public:
    CFuseMount(const QString &szScript, const QString &szFolder, const QStringList &stArgs = {});
    ~CFuseMount();
    CFuseMount(const CFuseMount &) = delete;
    CFuseMount &operator=(const CFuseMount &) = delete;

    bool isMounted() const { return m_blMounted; }
    // Why it is not mounted.
    QString why() const { return m_szWhy; }
    // Where it is mounted.
    QString path() const { return m_szPath; }
    // The folder under the mount.
    QString backing() const { return m_szBacking; }

private:
    bool isListed() const;

    QString m_szPath;
    QString m_szBacking;
    QString m_szWhy;
    QProcess m_process;
    bool m_blMounted = false;
};
