#include "EntryId.h"

#include "WinError.h"

#include <sys/stat.h>

CEntryId::EmProof CEntryId::provenAs(const CEntryId &stThen) const
{
    if (!sameDisk(stThen))
        return volume != 0 && stThen.volume != 0 ? EmProof::Other : EmProof::UnknownDisk;
    // Read where numbers last, the run's disk is not one that forgets them: what
    // is there now only claims its UUID or number (a FUSE mount naming a disk's
    // device as its source), and what it holds proves nothing of the run's entry.
    if (inodeFleeting && !stThen.inodeFleeting)
        return EmProof::UnknownDisk;
    if (!inodeFleeting && !stThen.inodeFleeting)
        return sameNumbers(stThen) ? EmProof::Same : EmProof::Other;
    if (type != 0 && stThen.type != 0 && type != stThen.type)
        return EmProof::Other;
    if (birthNs != 0 && stThen.birthNs != 0 && !sameStampAtTick(birthNs, stThen.birthNs))
        return EmProof::Other;
    if (type == quint8(S_IFDIR >> 12) && stThen.type == type)
        return EmProof::Same;
    const bool blHolds = writtenKnown && stThen.writtenKnown && size == stThen.size
                         && sameStampAtTick(writeNs, stThen.writeNs);
    return blHolds ? EmProof::Same : EmProof::Unproven;
}

int CEntryId::stillCode(const CEntryId &stThen) const
{
    if (!sameDisk(stThen) || inodeFleeting || stThen.inodeFleeting)
        return proofCode(provenAs(stThen));
    if (isStill(stThen))
        return WinError::Success;
    return sameNumbers(stThen) ? WinError::EntryChanged : WinError::EntryReplaced;
}

int proofCode(CEntryId::EmProof emProof)
{
    switch (emProof) {
    case CEntryId::EmProof::Same:
        return WinError::Success;
    case CEntryId::EmProof::Other:
        return WinError::EntryReplaced;
    case CEntryId::EmProof::UnknownDisk:
        return WinError::UnprovenDisk;
    case CEntryId::EmProof::Unproven:
        break;
    }
    return WinError::UnprovenEntry;
}
