#include "KeyRouting.h"

#include "OperParamStore.h"

#include <Qt>

bool enterStartsOperation(int nKey, int nBusinessType, bool blCellEditEnded, bool blEnterRename, int nRows)
{
    return (nKey == Qt::Key_Return || nKey == Qt::Key_Enter) &&
           (nBusinessType == BusinessRenameFile || nBusinessType == BusinessRenameDir) && !blCellEditEnded &&
           blEnterRename && nRows > 0;
}
