#pragma once

#include "ICompositing.h"

// The test's answer to whether a compositing manager runs, installed while it lives.
class CFakeCompositing : public ICompositing
{
public:
    explicit CFakeCompositing(bool blRunning)
        : m_blRunning(blRunning)
    {
        ICompositing::setCurrent(this);
    }
    ~CFakeCompositing() override { ICompositing::setCurrent(nullptr); }
    CFakeCompositing(const CFakeCompositing &) = delete;
    CFakeCompositing &operator=(const CFakeCompositing &) = delete;

    bool isRunning() const override { return m_blRunning; }

private:
    bool m_blRunning;
};
