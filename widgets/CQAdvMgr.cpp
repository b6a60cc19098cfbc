#include "CQAdvMgr.h"

CQAdvMgr::CQAdvMgr(QObject *parent)
    : QObject(parent)
{
}

bool CQAdvMgr::initAdvView(QUIWebEngineView *)
{
    // No advert address is known: the strip stays covered and start-up goes on.
    emit sigAdvFinished(false);
    return false;
}
