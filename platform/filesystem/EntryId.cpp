#include "EntryId.h"

#include "WinError.h"

#include <sys/stat.h>

CEntryId::EmVerdict CEntryId::judge(const CEntryId &stThen, EmAsk emAsk) const
{
    if (!sameDisk(stThen))
        return volume != 0 && stThen.volume != 0 ? EmVerdict::Other : EmVerdict::UnknownDisk;
    // Read where numbers last, the run's disk is not one that forgets them: what
    // is there now only claims its UUID or number (a FUSE mount naming a disk's
    // device as its source), and what it holds proves nothing of the run's entry.
    if (inodeFleeting && !stThen.inodeFleeting)
        return EmVerdict::UnknownDisk;
    if (!inodeFleeting && !stThen.inodeFleeting) {
        if (!sameNumbers(stThen))
            return EmVerdict::Other;
        switch (emAsk) {
        case EmAsk::Entry:
            return EmVerdict::Same;
        case EmAsk::Numbers: {
            // Device and inode alone (ext4 with 128-byte inodes, an overlay on it)
            // are the next new entry's as soon as this one goes.
            const bool blTells = (generationKnown && stThen.generationKnown) || birthTellsNewEntries();
            return !stThen.isNull() && blTells ? EmVerdict::Same : EmVerdict::Unproven;
        }
        case EmAsk::Written:
        case EmAsk::Status:
        case EmAsk::Renamed:
            break;
        }
        if (!holdsWrite(stThen))
            return EmVerdict::Changed;
        if (emAsk == EmAsk::Renamed)
            return EmVerdict::Same;
        // The change time moves with a rename away and back: a time change asks it
        // only where nothing else tells a new entry on the freed inode.
        const bool blChangeTells = emAsk == EmAsk::Status
                                   || !((generationKnown && stThen.generationKnown) || birthTellsNewEntries());
        const bool blChanged = blChangeTells && changeNs != 0 && stThen.changeNs != 0 && changeNs != stThen.changeNs;
        return blChanged ? EmVerdict::Changed : EmVerdict::Same;
    }
    if (emAsk == EmAsk::Numbers)
        return EmVerdict::Unproven;
    // Looked at moments before the program's own rename: numbers that moved since
    // (the kernel forgot it in between) prove it another no more than the same.
    if (emAsk == EmAsk::Renamed && !sameNumbers(stThen))
        return EmVerdict::Unproven;
    if (type != 0 && stThen.type != 0 && type != stThen.type)
        return EmVerdict::Other;
    if (ownerKnown && stThen.ownerKnown && owner != stThen.owner)
        return EmVerdict::Other;
    if (birthNs != 0 && stThen.birthNs != 0 && !sameStampAtTick(birthNs, stThen.birthNs))
        return EmVerdict::Other;
    if (type == quint8(S_IFDIR >> 12) && stThen.type == type)
        return EmVerdict::Same;
    const bool blHolds = writtenKnown && stThen.writtenKnown && size == stThen.size
                         && sameStampAtTick(writeNs, stThen.writeNs);
    return blHolds ? EmVerdict::Same : EmVerdict::Unproven;
}

bool CEntryId::isLink() const
{
    return type == quint8(S_IFLNK >> 12);
}

CEntryId::EmVerdict CEntryId::judgeHeld(const CEntryId &stBefore, EmAsk emAsk) const
{
    if (!isSameEntryNow(stBefore))
        return EmVerdict::Other;
    if (emAsk == EmAsk::Entry || emAsk == EmAsk::Numbers)
        return EmVerdict::Same;
    if (!writtenKnown || !stBefore.writtenKnown)
        return EmVerdict::Unproven;
    if (size != stBefore.size)
        return EmVerdict::Changed;
    if (writeNs != stBefore.writeNs) {
        const bool blRenameStamps = emAsk == EmAsk::Renamed && (inodeFleeting || stBefore.inodeFleeting);
        return blRenameStamps ? EmVerdict::Unproven : EmVerdict::Changed;
    }
    if (emAsk == EmAsk::Status && changeNs != stBefore.changeNs)
        return EmVerdict::Changed;
    return stBefore.stampsFine ? EmVerdict::Same : EmVerdict::Unproven;
}

int CEntryId::stillCode(const CEntryId &stThen) const
{
    return verdictCode(judge(stThen, EmAsk::Written));
}

int verdictCode(CEntryId::EmVerdict emVerdict)
{
    switch (emVerdict) {
    case CEntryId::EmVerdict::Same:
        return WinError::Success;
    case CEntryId::EmVerdict::Changed:
        return WinError::EntryChanged;
    case CEntryId::EmVerdict::Other:
        return WinError::EntryReplaced;
    case CEntryId::EmVerdict::UnknownDisk:
        return WinError::UnprovenDisk;
    case CEntryId::EmVerdict::Unproven:
        break;
    }
    return WinError::UnprovenEntry;
}
