/*
 * Reads and clears both causes together; one noted later reports again.
 */
#include "CLaterStartsReach.h"

bool CLaterStartsReach::takeCannotReach()
{
    const bool blCannotReach = m_blLockMissing || m_blUnpublished;
    m_blLockMissing = false;
    m_blUnpublished = false;
    return blCannotReach;
}
