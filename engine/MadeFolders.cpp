#include "MadeFolders.h"

#include <QHash>
#include <mutex>

namespace MadeFolders {

namespace {

struct CMadeList
{
    std::mutex mutex;
    QHash<QString, CEntryId> ids;
};

CMadeList &madeList()
{
    static CMadeList s_list;
    return s_list;
}

} // namespace

void note(const QString &szPath, const CEntryId &stId)
{
    CMadeList &stList = madeList();
    const std::lock_guard<std::mutex> locker(stList.mutex);
    stList.ids.insert(szPath, stId);
}

bool isMade(const QString &szPath, const CEntryId &stId)
{
    if (stId.isNull())
        return false;
    CMadeList &stList = madeList();
    const std::lock_guard<std::mutex> locker(stList.mutex);
    const auto it = stList.ids.constFind(szPath);
    return it != stList.ids.constEnd() && *it == stId;
}

} // namespace MadeFolders
