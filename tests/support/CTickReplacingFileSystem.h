#pragma once

#include "CFakeFileSystem.h"

// Stands in another program that replaces a copy the moment it is made: the copy is
// deleted and a file of the same size but other bytes is made under its name. The
// copy is made again until the new file got the freed inode (as ext4 gives it at
// once) and, where it can, the same creation time, to the tick: device, inode and
// creation time alone then take it for the copy. Kernels that stamp times finely
// once they were read (6.13 and later) give it another creation time when the
// copy's times were read before; the inode is still the copy's.
class CTickReplacingFileSystem : public CFakeFileSystem
{
public:
    // Copies whose target contains szPathPart are replaced.
    explicit CTickReplacingFileSystem(const QString &szPathPart) : m_pathPart(szPathPart) {}

    int copyFileIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
                   const CHeldFolder &stTo, const QString &szNewName, CEntryId *lpMade) override;

    // The bytes of a replacement as long as the copy it replaced.
    static QByteArray otherBytes(qint64 nSize) { return QByteArray(int(nSize), '#'); }
    // Whether a copy was replaced, and every replacement got its copy's inode.
    bool replacedOnItsInode() const { return m_replaced > 0 && m_sameInode == m_replaced; }

private:
    // Replaces the copy just made at szNew (nCode the copy's) where its path asks for it.
    int replaced(int nCode, const QString &szExisting, const QString &szNew, CEntryId *lpMade);

    QString m_pathPart;
    int m_replaced = 0;
    int m_sameInode = 0;
};
