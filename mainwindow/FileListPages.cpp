/*
 * Maps a business type to its empty page, testing creation before the folder types.
 */
#include "FileListPages.h"

#include "OperParamStore.h"

namespace FileListPages {

int emptyPage(EmBusinessType emBusinessType)
{
    if (emBusinessType == BusinessCreateFile)
        return 2;
    return listsFolders(emBusinessType) ? 1 : 0;
}

} // namespace FileListPages
