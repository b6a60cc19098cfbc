/*
 * Construction and destruction only; the parent goes straight to QObject.
 */
#include "CQEventStartUpMgr.h"

CQEventStartUpMgr::CQEventStartUpMgr(QObject *parent)
    : QObject(parent)
{
}

CQEventStartUpMgr::~CQEventStartUpMgr() = default;
