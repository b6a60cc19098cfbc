#pragma once

#include <QString>

// A small named memory block shared by the processes of this user's session: a
// file of the mapping's name in the per-user runtime folder, mapped into each
// process, guarded by an exclusive lock on the file. Only this user may open it. A publisher (open with
// blOpenExisting false) creates the block or takes over one left by an ended
// process and fills it with zeros; a reader only attaches to an existing block.
class CNamedSharedMemory
{
public:
    explicit CNamedSharedMemory(const QString &strMappingName);
    ~CNamedSharedMemory();
    CNamedSharedMemory(const CNamedSharedMemory &) = delete;
    CNamedSharedMemory &operator=(const CNamedSharedMemory &) = delete;

    // The one block of the process; the first call fixes the names.
    static CNamedSharedMemory *instance(const QString &strMappingName);

    bool open(int nSize, bool blOpenExisting);
    // Waits for the lock without limit; true when it was taken.
    bool lock();
    void unlock();
    void close();

    void *data() const { return m_lpView; }
    bool isOpen() const { return m_lpView != nullptr; }
    int size() const { return m_nSize; }
    QString mappingName() const { return m_strMappingName; }

private:
    QString m_strMappingName;
    int m_nFd = -1;
    void *m_lpView = nullptr;
    int m_nSize = 0;
    bool m_blLocked = false;
};
