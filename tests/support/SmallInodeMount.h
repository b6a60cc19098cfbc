#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// An ext4 of 128-byte inodes, which keeps whole seconds and no creation times,
// in a loop image mounted while it lives and, when asked, an overlay on it,
// which keeps no inode generations either. Mounting takes root.
class CSmallInodeMount
{
public:
    explicit CSmallInodeMount(bool blOverlay);
    ~CSmallInodeMount();
    CSmallInodeMount(const CSmallInodeMount &) = delete;
    CSmallInodeMount &operator=(const CSmallInodeMount &) = delete;

    bool isMounted(bool blOverlay) const { return m_blExt4 && (!blOverlay || m_blOverlay); }
    QString path() const { return m_path; }
    // Unmounts it now, as a user ejecting the disk does: false while anything
    // keeps it busy (it then stays mounted until this goes).
    bool unmount();

private:
    static bool run(const QString &szProgram, const QStringList &stArguments);

    QTemporaryDir m_work;
    QString m_path;
    bool m_blExt4 = false;
    bool m_blOverlay = false;
};
