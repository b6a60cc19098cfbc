#pragma once

#include "CLinuxVolumeInfo.h"

#include <memory>

// The system's own look at the places a user keeps files, installed while it
// lives, with a home folder whose look never answers until release() (a
// network or FUSE mount whose server went away, without root or FUSE): each
// check gives it up after nTimeLimitMs. No disk mounted for the user is
// listed, and every folder has no room (so a run's check of its output
// folder looks at the places).
class CStuckVolumes : public CLinuxVolumeInfo
{
public:
    explicit CStuckVolumes(int nTimeLimitMs);
    ~CStuckVolumes() override;

    // How many looks at the home folder began, how many checks asked for the
    // places and how many of them had their answer (the home folder given
    // up); from any thread.
    int looksBegun() const;
    int checks() const;
    int checksAnswered() const;
    // Lets the looks waiting, and every later one, answer.
    void release();

    QList<VolumeEntry> userVolumes() const override;
    quint64 bytesAvailable(const QString &szPath) const override;

    struct State;

private:
    CStuckVolumes(int nTimeLimitMs, const std::shared_ptr<State> &lpState);

    std::shared_ptr<State> m_state;
    IVolumeInfo *m_lpPrevious;
};
