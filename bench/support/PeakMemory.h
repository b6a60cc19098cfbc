#pragma once

// Peak resident size of this process so far, in MiB (-1 when unknown), from the
// kernel's account of the process.
double peakMb();
