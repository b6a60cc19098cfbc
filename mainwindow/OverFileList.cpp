#include "OverFileList.h"

#include "CQToast.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace OverFileList {

namespace {
// How far a toast's centre stands above the list's bottom edge.
constexpr int kFromEdge = 42;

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
            stOrigin.y() + lpList->height() - stSize.height() / 2 - kFromEdge};
}

QRect busyRing(const QWidget *lpList)
{
    constexpr int kRingSize = 58;
    const QPoint stOrigin = listOrigin(lpList);
    return {stOrigin.x() + (lpList->width() - kRingSize) / 2, stOrigin.y() + lpList->height() - 80, kRingSize,
            kRingSize};
}

namespace {
// Keeps a toast, a window of its own, over the list while the list or any
// widget it lies in moves or changes size (the window dragged or shrunk).
class CListFollower : public QObject
{
public:
    CListFollower(CQToast *lpToast, QWidget *lpList)
        : QObject(lpToast)
        , m_lpToast(lpToast)
        , m_lpList(lpList)
    {
        for (QWidget *lpWidget = lpList; lpWidget; lpWidget = lpWidget->isWindow() ? nullptr : lpWidget->parentWidget())
            lpWidget->installEventFilter(this);
    }

    void place() const
    {
        if (!m_lpList)
            return;
        // Clear of the list's edges by as much as it stands above its bottom.
        m_lpToast->setWidthLimit(m_lpList->width() - 2 * kFromEdge);
        m_lpToast->move(nearBottom(m_lpList, m_lpToast->size()));
    }

protected:
    bool eventFilter(QObject *, QEvent *lpEvent) override
    {
        if (lpEvent->type() == QEvent::Move || lpEvent->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    CQToast *m_lpToast;
    QPointer<QWidget> m_lpList;
};
} // namespace

void showToast(QWidget *lpParent, QWidget *lpList, const QStringList &stLines, bool blWarning)
{
    auto *lpToast = new CQToast(lpParent);
    if (blWarning)
        lpToast->setWarningStyle();
    for (const QString &szLine : stLines)
        lpToast->addMessage(szLine);
    (new CListFollower(lpToast, lpList))->place();
    lpToast->showToast(2000, false);
}

} // namespace OverFileList
