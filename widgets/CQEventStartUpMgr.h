#pragma once

#include "CQCustomEvents.h"
#include "SingletonCls.h"

// Queue of start-up steps (events of type 1101). Each step runs when its event
// reaches the main window's event filter, so the event loop turns between steps.
class CQEventStartUpMgr : public CQEventQueueMgr<CQEventStartUpBase, StartUpStepEvent>,
                          public ShareCode::SingletonCls<CQEventStartUpMgr>
{
    Q_OBJECT

public:
    explicit CQEventStartUpMgr(QObject *parent = nullptr)
        : CQEventQueueMgr(parent)
    {
    }
};
