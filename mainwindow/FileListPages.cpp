#include "FileListPages.h"

#include "OperParamStore.h"

namespace FileListPages {

int emptyPage(int nBusinessType)
{
    if (nBusinessType == BusinessCreateFile)
        return 2;
    return nBusinessType % 2 == 0 ? 1 : 0;
}

} // namespace FileListPages
