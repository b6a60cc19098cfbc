#pragma once

#include <QtGlobal>

// What an entry's stamps (its change and creation times, in nanoseconds since
// 1970) can prove. A file system's clock that ticks in whole parts of a second
// gives stamps on those parts only, so a stamp whose part below the second is a
// whole millisecond, or a whole second, may come from such a coarse clock: whole
// seconds (ext4 with 128-byte inodes, an overlay on it, many FUSE file systems),
// FAT's two seconds, exFAT's and FAT's creation times' hundredths, a millisecond
// of some FUSE and network file systems. Within that tick, a change or a new entry
// on a freed inode gets the very same stamp. Any other stamp comes from a fine
// clock: a change after a look gets a later one.

// How long the clock that gave nStampNs may take from one stamp to the next, at
// most: 0 for a fine stamp; for one on a whole second (0 ns included, as a stamp
// not kept reads), two (FAT); otherwise the longest part of a second it falls on.
qint64 stampTickNs(qint64 nStampNs);

// Whether a change made at nNowNs or later would get another stamp than nStampNs:
// the stamp is fine, or the tick holding it (and the kernel's lag behind the
// real-time clock) has ended by nNowNs.
bool stampsTellChangesAfter(qint64 nStampNs, qint64 nNowNs);

// Whether two stamps of one moment may differ only by the clock that gave them:
// equal, or within one tick of the coarser one (a time kept finely while the
// kernel remembered the entry reads on the disk's own tick once it forgot it).
bool sameStampAtTick(qint64 nStampNs, qint64 nOtherNs);
