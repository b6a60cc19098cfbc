#pragma once

// Peak resident size of this process so far, in MiB (-1 when unknown), from the
// kernel's account of the process.
double peakMb();
// Resident size of this process now, in MiB (-1 when unknown).
double residentMb();
// Starts the peak over from the present resident size, so that peakMb() tells the
// peak of what follows; false where the kernel does not offer it.
bool restartPeak();
// Bytes the C library's allocator has handed out and not had back, in MiB: what
// the process holds in its heaps, whatever of them is resident.
double heapInUseMb();
