#pragma once

// Gives the pages of memory the process has freed back to the system. The C
// library keeps what a large list freed in its heaps for later allocations
// (the gathering's and the jobs' threads each in an arena of their own), so the
// resident size stays where the list took it; call this once such a list is
// gone. It walks every arena, so it is no call for every small release.
void returnFreedMemory();
