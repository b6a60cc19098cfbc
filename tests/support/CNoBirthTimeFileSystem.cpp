#include "CNoBirthTimeFileSystem.h"

#include "FileSystem.h"

CNoBirthTimeFileSystem::CNoBirthTimeFileSystem()
    : m_lpPrevious(setFileSystem(this))
{
}

CNoBirthTimeFileSystem::~CNoBirthTimeFileSystem()
{
    setFileSystem(m_lpPrevious);
}

CEntryId CNoBirthTimeFileSystem::keptIdentity(const CEntryId &stId) const
{
    CEntryId id = stId;
    id.birthNs = 0;
    return id;
}
