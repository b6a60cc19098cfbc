/*
 * Decides whether a key press in a rename table starts the operation.
 */
#include "KeyRouting.h"

#include "OperParamStore.h"

#include <Qt>

bool enterStartsOperation(int nKey, EmBusinessType emBusinessType, bool blCellEditEnded, bool blEnterRename, int nRows)
{
    // Qt reports the keypad's Enter separately from Return, so both are tested.
    return (nKey == Qt::Key_Return || nKey == Qt::Key_Enter) &&
           isRenameBusiness(emBusinessType) && !blCellEditEnded &&
           blEnterRename && nRows > 0;
}
