#pragma once

#include "IBLLAdvertiseMgr.h"

#include <QtGlobal>

// Loads the advert component "adv.dll" from the program folder with its four
// exports. A missing component or export ends the process with exit code 0
// after a message: the program does not run without it.
class CBLLAdvertiseMgrLoader
{
public:
    CBLLAdvertiseMgrLoader();
    virtual ~CBLLAdvertiseMgrLoader();
    CBLLAdvertiseMgrLoader(const CBLLAdvertiseMgrLoader &) = delete;
    CBLLAdvertiseMgrLoader &operator=(const CBLLAdvertiseMgrLoader &) = delete;

    // Asks the component anew on each call; null once unloaded.
    IBLLAdvertiseMgr *advertiseMgr() const;
    IBLLAdvertiseMgr2 *advertiseMgr2() const;
    void releaseAdvertiseMgr2(IBLLAdvertiseMgr2 *lpMgr2) const;
    // Releases the component and frees it; a second call does nothing.
    void unload();

private:
    quintptr m_nModule = 0;
    GetAdvertiseMgrFn m_pfnGetMgr = nullptr;
    GetAdvertiseMgr2Fn m_pfnGetMgr2 = nullptr;
    ReleaseAdvertiseMgrFn m_pfnReleaseMgr = nullptr;
    ReleaseAdvertiseMgr2Fn m_pfnReleaseMgr2 = nullptr;
};
