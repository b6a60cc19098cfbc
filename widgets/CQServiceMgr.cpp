#include "CQServiceMgr.h"

#include "CTarvLYStandIn.h"

CQServiceMgr::CQServiceMgr(QObject *parent)
    : QObject(parent)
    , m_lpRating(std::make_unique<CTarvLYStandIn>())
{
}

CQServiceMgr::~CQServiceMgr() = default;

ITarvLYExport *CQServiceMgr::ratingExport() const
{
    return m_lpRating.get();
}
