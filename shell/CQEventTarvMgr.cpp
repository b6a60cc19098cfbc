/*
 * Construction and destruction only; the parent goes straight to QObject.
 */
#include "CQEventTarvMgr.h"

CQEventTarvMgr::CQEventTarvMgr(QObject *parent)
    : QObject(parent)
{
}

CQEventTarvMgr::~CQEventTarvMgr() = default;
