#pragma once

#include "HandOverFrame.h"
#include "HandOverPort.h"

#include <QStringList>

#include <functional>

// Where the sender finds the receiver, asked again before every try: a
// running instance that is just starting publishes its address only later.
using HandOverAddressSource = std::function<CHandOverAddress()>;

// Hands stArguments, with the application name, to the receiver within
// nTimeoutMs. Each try connects to the address's local socket (a receiver of
// this user only), or where nothing listens there to 127.0.0.1 at its port,
// says hello, waits for the receiver's proof that it knows the secret (and
// gives up at once when another address is published meanwhile: what listens
// there is not the running instance any more), and only then sends the frame;
// it answers the receiver's offer with the word to go while its time lasts.
// Until that word nothing is carried out, so a try that fails (nothing
// reached, no proof, no offer, the receiver busy) is made again while time is
// left; the word itself is sent at most once. A last try cut short by the
// time reports what the same receiver answered before (busy, no proof). The
// offer's counts go to lpCounts.
EmHandOverResult sendArguments(const HandOverAddressSource &fnAddress, const QStringList &stArguments, int nTimeoutMs,
                               CHandOverCounts *lpCounts = nullptr);
EmHandOverResult sendArguments(const CHandOverAddress &stAddress, const QStringList &stArguments, int nTimeoutMs,
                               CHandOverCounts *lpCounts = nullptr);
