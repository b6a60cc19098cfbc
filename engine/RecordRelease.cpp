/*
 * Empties parts of an operation record by swapping them into locals under the record's mutex, so
 * that the slow freeing happens once the lock is gone. releaseWindowState chains the other steps,
 * each taking the lock for itself, so another thread may see the record between two of them.
 */
#include "RecordRelease.h"

#include "OperParamStore.h"
#include "RuleFile.h"

void restartNumbering(OperParam *lpRec, bool blExtension)
{
    if (!lpRec)
        return;
    const CRecordLock locker(*lpRec);
    lpRec->name.numCurrent = kNoNumber;
    if (blExtension)
        lpRec->ext.numCurrent = kNoNumber;
}

void forgetListedEntries(OperParam &stRec)
{
    // Freed here, after the record's lock is let go.
    (void)takeListedEntries(stRec);
}

CListedEntries takeListedEntries(OperParam &stRec)
{
    CListedEntries stTaken;
    const CRecordLock locker(stRec);
    stTaken.files.swap(stRec.files);
    stTaken.unmatchedPaths.swap(stRec.unmatchedPaths);
    // The longest names point at entries just taken out, so they must go under the same lock.
    stRec.longestNameLength = 0;
    stRec.longestNamePath.clear();
    stRec.longestPinyinLength = 0;
    stRec.longestPinyinPath.clear();
    stRec.name.numCurrent = kNoNumber;
    stRec.ext.numCurrent = kNoNumber;
    return stTaken;
}

void releaseRuleFiles(OperParam &stRec)
{
    QMap<EmRuleType, void *> stBooks;
    QMap<EmRuleType, EmExcelLibType> stTypes;
    {
        const CRecordLock locker(stRec);
        // Handles and types leave together: the type decides how releaseExcelBook frees its
        // handle.
        stBooks.swap(stRec.ruleFileBooks);
        stTypes.swap(stRec.ruleFileLibTypes);
        stRec.ruleFileRows.clear();
        stRec.ruleFilePaths.clear();
        stRec.ruleFileNameIndex.clear();
    }
    for (auto it = stBooks.cbegin(); it != stBooks.cend(); ++it)
        releaseExcelBook(it.value(), stTypes.value(it.key(), EmExcelLibType::None));
}

void releaseWindowState(OperParam &stRec)
{
    forgetListedEntries(stRec);
    {
        const CRecordLock locker(stRec);
        stRec.undoStack.clear();
        stRec.undoResults.clear();
    }
    releaseRuleFiles(stRec);
}
