#include "FreedMemory.h"

#include <malloc.h>

void returnFreedMemory()
{
    // 0: keep no slack at the top of the heap; the pages free inside every
    // arena are given back too, not only the top.
    malloc_trim(0);
}
