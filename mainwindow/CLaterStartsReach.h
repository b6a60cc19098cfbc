#pragma once

// Whether later starts of the program can reach this instance. Two causes
// keep them out, learnt in either order: no single-instance lock (noted from
// outside the window) and no hand-over address published by the receiver.
// Each is kept apart, so learning one never erases the other.
class CLaterStartsReach
{
public:
    void noteInstanceLockMissing() { m_blLockMissing = true; }
    void noteHandOverPublished(bool blPublished) { m_blUnpublished = !blPublished; }
    // Whether the user is to be told now: true once, whichever cause it was.
    bool takeCannotReach();

private:
    bool m_blLockMissing = false;
    bool m_blUnpublished = false;
};
