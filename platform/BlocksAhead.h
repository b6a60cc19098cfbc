#pragma once

#include <QtGlobal>
#include <deque>
#include <future>

// Works through items [0, nCount) in blocks: fnMake(nFrom, nTo) makes a block
// ready on another thread, a few blocks ahead, and fnTake(block) takes the
// blocks in order on the calling thread. fnTake returns false to stop; blocks
// still being made are waited for, so whatever fnMake reads may go afterwards.
// nAhead blocks are made at once.
template <typename Make, typename Take>
bool forBlocksAhead(int nCount, int nBlock, Make fnMake, Take fnTake, size_t nAhead = 4)
{
    std::deque<std::future<decltype(fnMake(0, 0))>> stPending;
    int nNextFrom = 0;
    bool blGoing = true;
    while (blGoing && (nNextFrom < nCount || !stPending.empty())) {
        while (stPending.size() < nAhead && nNextFrom < nCount) {
            const int nTo = qMin(nCount, nNextFrom + nBlock);
            stPending.push_back(std::async(std::launch::async, fnMake, nNextFrom, nTo));
            nNextFrom = nTo;
        }
        auto stBlock = stPending.front().get();
        stPending.pop_front();
        blGoing = fnTake(stBlock);
    }
    for (auto &stFuture : stPending)
        stFuture.wait();
    return blGoing;
}
