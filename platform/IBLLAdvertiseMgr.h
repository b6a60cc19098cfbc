#pragma once

#include <QString>

// The advert component's interfaces as the program uses them. Texts cross as
// NUL-terminated UTF-16; results are not used.

// What the program hands the component for its status reports. The component
// may call it on a thread of its own.
class IBLLAdvertiseMgrInterface
{
public:
    virtual void onAdvertStatus(const char16_t *lpStatus) = 0;

protected:
    ~IBLLAdvertiseMgrInterface() = default;
};

class IBLLAdvertiseMgr
{
public:
    virtual ~IBLLAdvertiseMgr() = default;
    virtual void advertClick(const char16_t *lpType, const char16_t *lpUrl, const char16_t *lpDescription) = 0;
    virtual void setCallback(IBLLAdvertiseMgrInterface *lpCallback) = 0;
    virtual void setUserId(const char16_t *lpUserId) = 0;
};

// The component's second interface; the program never calls into it.
class IBLLAdvertiseMgr2
{
public:
    virtual ~IBLLAdvertiseMgr2() = default;
};

// The component's four exports, by name: "getBLLAdvertiseMgrDLL",
// "getBLLAdvertiseMgrDLL2", "releaseBLLAdvertiseMgrDLL", "releaseBLLAdvertiseMgrDLL2".
using GetAdvertiseMgrFn = IBLLAdvertiseMgr *(*)();
using GetAdvertiseMgr2Fn = IBLLAdvertiseMgr2 *(*)();
using ReleaseAdvertiseMgrFn = void (*)();
using ReleaseAdvertiseMgr2Fn = void (*)(IBLLAdvertiseMgr2 *);

// A text as the component takes it; valid while szText lives unchanged.
inline const char16_t *advertText(const QString &szText)
{
    return reinterpret_cast<const char16_t *>(szText.utf16());
}
