#pragma once

#include "EntryId.h"

#include <QString>

#include <memory>

// A folder the program holds open (a descriptor on Linux): from the moment it
// made it while the run that made it lasts, or while a removal proves and removes
// it. While it is held its inode cannot go to another entry, so the folder at a
// path is told from one made again there later even where no stamp can tell them
// apart (no creation time, no inode generation); but a held folder also keeps its
// disk from being unmounted, so nothing holds one once a run has ended. Copies
// share the one hold; the last copy to go closes it. A null one holds nothing.
// A hold carries what proved it, read once as it was made: callers take the
// folder's identity from it rather than read it again, and look again only
// where a later look is the point (once they acted).
class CHeldFolder
{
public:
    // How the folder was reached: by its whole path, every link on it followed
    // (a folder the user chose may be one), or as the entry itself at its
    // name, a link there never followed.
    enum class EmReach { Itself, ThroughLinks };
    // Whose it was found to be: not asked, this user's own, or another user's
    // that the identity the caller read of it before proves to be that one.
    enum class EmOwner { NotAsked, Own, ProvenThen };
    // Whether this very call made it (empty, this user's) or found it there.
    enum class EmOrigin { Found, Made };
    struct Proof
    {
        // As madeEntryIdIn gives it, read through the hold: while it is held, no
        // other entry bears its numbers, so it is what the folder is.
        CEntryId id;
        EmReach reach = EmReach::Itself;
        EmOwner owner = EmOwner::NotAsked;
        EmOrigin origin = EmOrigin::Found;
    };

    // What an implementation of IFileSystem keeps open; counted while it lives.
    class Hold
    {
    public:
        Hold();
        explicit Hold(const Proof &stProof);
        virtual ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        const Proof &proof() const { return m_proof; }

    private:
        const Proof m_proof;
    };

    // Refers to a hold without keeping it: null once every CHeldFolder of it is gone.
    class Weak
    {
    public:
        Weak() = default;
        explicit Weak(const CHeldFolder &stHeld)
            : m_hold(stHeld.m_hold)
            , m_path(stHeld.m_path)
        {
        }
        CHeldFolder lock() const { return CHeldFolder(m_hold.lock(), m_path); }

    private:
        std::weak_ptr<const Hold> m_hold;
        QString m_path;
    };

    CHeldFolder() = default;
    // szPath: where the folder was when it was held (clean).
    explicit CHeldFolder(std::shared_ptr<const Hold> lpHold, QString szPath = QString())
        : m_hold(std::move(lpHold))
        , m_path(std::move(szPath))
    {
    }

    bool isNull() const { return !m_hold; }
    const Hold *hold() const { return m_hold.get(); }
    // What proved the folder as it was held; an empty proof for a null hold.
    const Proof &proof() const;
    // The held folder's identity, as IFileSystem::heldFolderId read it as it was
    // held: null for a null hold.
    const CEntryId &id() const { return proof().id; }
    // The path the folder was held at: text for rows, records and logs. The
    // folder may have been moved since; acts reach it through the hold
    // (IFileSystem's calls taking a CHeldFolder), never through this.
    const QString &path() const { return m_path; }
    // The path of szName in the folder as it was held: text, as path() is.
    QString pathOf(const QString &szName) const
    {
        return m_path.endsWith(QLatin1Char('/')) ? m_path + szName : m_path + QLatin1Char('/') + szName;
    }

    // How many folders this process holds now: each costs a descriptor.
    static int heldCount();

private:
    std::shared_ptr<const Hold> m_hold;
    QString m_path;
};
