#pragma once

#include "CQCustomEvents.h"
#include "SingletonCls.h"

// Queue of deferred custom events (type 1102), each run when its event reaches
// the main window's event filter.
class CQEventTarvMgr : public CQEventQueueMgr<CQEventTarvBase, DeferredEvent>,
                       public ShareCode::SingletonCls<CQEventTarvMgr>
{
    Q_OBJECT

public:
    explicit CQEventTarvMgr(QObject *parent = nullptr)
        : CQEventQueueMgr(parent)
    {
    }
};
