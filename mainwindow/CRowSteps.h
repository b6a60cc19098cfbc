#pragma once

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class CFileTable;
class CQFileRowStore;

// Work on the rows of the window's tables done in steps of a thousand rows, a
// few each turn of the event loop, so that 100,000 rows never keep the window
// from its events for long: the preview of new names, the rows' next run, the rows
// rebuilt after a run or an undo. Jobs run one after another in the order they
// came; a job's first step is taken at once, so that a small table is done
// before add() returns. What a cleared list held is freed the same way. A preview replaces the unfinished preview of its table
// (the latest rules win, nothing of the older one is left to come).
//
// Between two steps nothing may change a table's rows or its record's entries,
// which the jobs hold: what would (a run, an undo, an add, a removal, an edit)
// first calls settle(), which takes every step left at once; a run, an undo and
// an add keep the window locked until their last job is done.
class CRowSteps : public QObject
{
public:
    // About nRows rows' worth of the job; true once it is done.
    using Step = std::function<bool(int nRows)>;
    using Action = std::function<void()>;

    explicit CRowSteps(QObject *parent = nullptr);
    ~CRowSteps() override;

    // fnStep on lpTable's rows, step by step; fnDone once it is done. A job
    // without a step only calls fnDone, in its turn.
    void add(const CFileTable *lpTable, Step fnStep, Action fnDone = {});
    // A preview of lpTable's new names: an unfinished one is dropped first,
    // fnDropped of the dropped one called (it gives back what it took).
    void addPreview(const CFileTable *lpTable, Step fnStep, Action fnDone, Action fnDropped);
    // Drops lpTable's unfinished preview; true when there was one.
    bool dropPreview(const CFileTable *lpTable);
    // Every step left, now.
    void settle();
    bool isIdle() const { return m_jobs.empty(); }

    // A job that frees stItems (a QHash) a step at a time: freed at once, a
    // hash of 100,000 entries keeps the window from its events for long.
    template <typename Container> static Step freeing(Container stItems);
    // A job that deletes a model no proxy or view shows any more, its rows a
    // step at a time from the last, for the same reason.
    static Step deleting(std::unique_ptr<CQFileRowStore> lpModel);

    // A turn of the event loop takes steps of rowsPerStep() rows until it has
    // taken turnMs(). Tests make both small to see the steps on few rows.
    static int rowsPerStep();
    static int turnMs();
    static void setStepLimits(int nRows, int nTurnMs);

private:
    struct Job
    {
        const CFileTable *table = nullptr;
        Step step;
        Action done;
        Action dropped; // set for a preview
    };

    void push(Job stJob);
    // Steps until the turn's time is up, then the next turn asked for when
    // jobs are left.
    void takeTurn();
    // One step of the first job (every step left with nRows INT_MAX); the job
    // goes, and its fnDone is called, once it is done.
    void stepFirst(int nRows);
    void askTurn();

    std::deque<Job> m_jobs;
    bool m_stepping = false;
    QTimer m_turn;
};

template <typename Container> CRowSteps::Step CRowSteps::freeing(Container stItems)
{
    auto lpItems = std::make_shared<Container>(std::move(stItems));
    auto lpNext = std::make_shared<typename Container::iterator>(lpItems->begin());
    return [lpItems, lpNext](int nRows) {
        for (int i = 0; i < nRows && *lpNext != lpItems->end(); ++i)
            *lpNext = lpItems->erase(*lpNext);
        return *lpNext == lpItems->end();
    };
}
