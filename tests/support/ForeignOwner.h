#pragma once

#include <QString>
#include <QStringList>
#include <utility>

// Entries of another user, as another user leaves them in a folder that was
// once open to others. Root gives them to nobody (65534). Any other user gives
// them to one of its subordinate ids (/etc/subuid) through a user namespace
// (util-linux's unshare, newuidmap from Debian's uidmap): there they really are
// another user's, so this user can neither change nor empty them either.
namespace ForeignOwner {

// Why entries cannot be given to another user here, for QSKIP; empty when they can.
QString unavailable();
// Gives each entry to another user: a link itself, never what it leads to.
// False when one of them stays this user's.
bool give(const QStringList &stPaths);
// Gives szFolder and everything under it back to this user, so that it can be
// removed; nothing to do for root.
bool takeBack(const QString &szFolder);

// Takes back everything under a folder when it goes: declared after the
// folder's owner (a QTemporaryDir), it goes first.
class TakeBackAtEnd
{
public:
    explicit TakeBackAtEnd(QString szFolder) : m_szFolder(std::move(szFolder)) {}
    ~TakeBackAtEnd() { takeBack(m_szFolder); }
    TakeBackAtEnd(const TakeBackAtEnd &) = delete;
    TakeBackAtEnd &operator=(const TakeBackAtEnd &) = delete;

private:
    QString m_szFolder;
};

} // namespace ForeignOwner
