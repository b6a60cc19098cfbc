#include "FreedMemory.h"

#include <QThreadPool>

#include <atomic>
#include <malloc.h>

namespace {
// Calls not yet answered by a walk; non-zero while one runs.
std::atomic<int> s_asked{0};
} // namespace

void returnFreedMemory()
{
    if (s_asked.fetch_add(1) > 0)
        return;
    QThreadPool::globalInstance()->start([] {
        int nAnswered = s_asked.load();
        do {
            // 0: no slack kept at the top of the heap; the free pages inside
            // every arena go too, not only the top.
            malloc_trim(0);
        } while (!s_asked.compare_exchange_strong(nAnswered, 0));
    });
}
