#include "OverFileList.h"

#include "CQToast.h"

#include <QWidget>

namespace OverFileList {

namespace {
// The global position of lpList's top-left corner, taken through its parent.
QPoint listOrigin(const QWidget *lpList)
{
    const QWidget *lpParent = lpList->parentWidget();
    return lpParent ? lpParent->mapToGlobal(lpList->pos()) : lpList->pos();
}
}

QPoint nearBottom(const QWidget *lpList, const QSize &stSize)
{
    const QPoint stOrigin = listOrigin(lpList);
    return {stOrigin.x() + (lpList->width() - stSize.width()) / 2,
            stOrigin.y() + lpList->height() - stSize.height() / 2 - 42};
}

QRect busyRing(const QWidget *lpList)
{
    constexpr int kRingSize = 58;
    const QPoint stOrigin = listOrigin(lpList);
    return {stOrigin.x() + (lpList->width() - kRingSize) / 2, stOrigin.y() + lpList->height() - 80, kRingSize,
            kRingSize};
}

void showToast(QWidget *lpParent, const QWidget *lpList, const QStringList &stLines, bool blWarning)
{
    auto *lpToast = new CQToast(lpParent);
    if (blWarning)
        lpToast->setWarningStyle();
    for (const QString &szLine : stLines)
        lpToast->addMessage(szLine);
    lpToast->move(nearBottom(lpList, lpToast->size()));
    lpToast->showToast(2000, false);
}

} // namespace OverFileList
