/*
 * Guards libcurl's global set-up with a mutex and a flag that is set only after success, so
 * concurrent callers set it up once.
 */
#include "CCurlHttpGlobal.h"

#include <QMutex>
#include <QMutexLocker>

#include <curl/curl.h>

namespace {
QMutex g_initMutex;
bool g_initialised = false;
}

bool CCurlHttpGlobal::init()
{
    QMutexLocker lock(&g_initMutex);
    if (g_initialised)
        return true;
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return false;
    g_initialised = true;
    return true;
}

bool CCurlHttpGlobal::cleanup()
{
    curl_global_cleanup();
    return true;
}
