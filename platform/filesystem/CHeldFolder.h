#pragma once

#include <QString>

#include <memory>

// A folder the program holds open (a descriptor on Linux): from the moment it
// made it while the run that made it lasts, or while a removal proves and removes
// it. While it is held its inode cannot go to another entry, so the folder at a
// path is told from one made again there later even where no stamp can tell them
// apart (no creation time, no inode generation); but a held folder also keeps its
// disk from being unmounted, so nothing holds one once a run has ended. Copies
// share the one hold; the last copy to go closes it. A null one holds nothing.
class CHeldFolder
{
public:
    // What an implementation of IFileSystem keeps open; counted while it lives.
    class Hold
    {
    public:
        Hold();
        virtual ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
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
