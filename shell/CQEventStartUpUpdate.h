#pragma once

#include "CQCustomEvents.h"

// The start-up step that runs the silent update check: the main window closes
// when the updater was started, otherwise the start is marked finished. It
// ends the chain.
class CQEventStartUpUpdate : public CQEventStartUpBase
{
public:
    bool execute() override;
};
