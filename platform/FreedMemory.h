#pragma once

// Gives the pages of memory the process has freed back to the system. The C
// library keeps what a large list freed in its heaps for later allocations
// (the gathering's and the jobs' threads each in an arena of their own), so the
// resident size stays where the list took it; call this once such a list is
// gone. The pages go on a thread of the global thread pool, as it walks every
// arena (some 100 ms after 100,000 rows): the caller's thread waits only
// where it allocates from an arena while that one is walked. A call while
// that goes on has it walk them once more after.
void returnFreedMemory();
