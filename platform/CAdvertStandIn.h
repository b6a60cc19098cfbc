#pragma once

#include "IBLLAdvertiseMgr.h"

#include <QMutex>
#include <QString>

#include <thread>

// The program's own advert component. It keeps the callback and the user id it
// is given; a click opens the advert's address with the desktop's default
// handler only when it is an http or https address, and reports what it did to
// the callback from a thread of its own, as a compact JSON object:
// {"state":"opened"|"refused","type":<advert type>}. It never downloads or
// runs anything.
class CAdvertStandIn : public IBLLAdvertiseMgr, public IBLLAdvertiseMgr2
{
public:
    CAdvertStandIn() = default;
    ~CAdvertStandIn() override;
    CAdvertStandIn(const CAdvertStandIn &) = delete;
    CAdvertStandIn &operator=(const CAdvertStandIn &) = delete;

    void advertClick(const char16_t *lpType, const char16_t *lpUrl, const char16_t *lpDescription) override;
    void setCallback(IBLLAdvertiseMgrInterface *lpCallback) override;
    void setUserId(const char16_t *lpUserId) override;

    // Waits for a report under way, then forgets the callback and the user id.
    void release();
    QString userId() const;

private:
    void report(const QString &szStatus);
    void waitForReport();

    mutable QMutex m_mutex;
    IBLLAdvertiseMgrInterface *m_lpCallback = nullptr;
    QString m_szUserId;
    std::thread m_reporter; // started and joined on the caller's thread only
};
