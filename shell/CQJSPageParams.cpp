/*
 * Construction and destruction only; the parent goes straight to QObject.
 */
#include "CQJSPageParams.h"

CQJSPageParams::CQJSPageParams(QObject *parent)
    : QObject(parent)
{
}

CQJSPageParams::~CQJSPageParams() = default;
