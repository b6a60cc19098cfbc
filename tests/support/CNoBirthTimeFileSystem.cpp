#include "CNoBirthTimeFileSystem.h"

#include "FileSystem.h"

CNoBirthTimeFileSystem::CNoBirthTimeFileSystem(bool blGenerations)
    : m_generations(blGenerations)
    , m_lpPrevious(setFileSystem(this))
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
    if (!m_generations) {
        id.generation = 0;
        id.generationKnown = false;
    }
    return id;
}
