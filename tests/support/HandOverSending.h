#pragma once

#include "HandOverSender.h"

// Sends as a later start would, from a thread of its own, while this thread's
// event loop runs: a receiver living on this thread answers meanwhile.
EmHandOverResult sendWhileServing(const CHandOverAddress &stAddress, const QStringList &stArguments,
                                  int nTimeoutMs = 10000, CHandOverCounts *lpCounts = nullptr);
