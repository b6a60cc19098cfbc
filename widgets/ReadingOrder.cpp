#include "ReadingOrder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>

namespace {

// Whether two children share a row: each one's vertical middle lies within the other's height.
bool sameRow(const QRect &stA, const QRect &stB)
{
    const int nMiddleA = stA.center().y();
    const int nMiddleB = stB.center().y();
    return (nMiddleA >= stB.top() && nMiddleA <= stB.bottom()) || (nMiddleB >= stA.top() && nMiddleB <= stA.bottom());
}

// The children lpParent shows, row by row from the top, each row from the left.
QList<QWidget *> shownChildren(const QWidget *lpParent)
{
    QList<QWidget *> stChildren;
    for (QObject *lpObject : lpParent->children()) {
        if (!lpObject->isWidgetType())
            continue;
        auto *lpChild = static_cast<QWidget *>(lpObject);
        if (!lpChild->isWindow() && !lpChild->isHidden())
            stChildren.append(lpChild);
    }
    std::stable_sort(stChildren.begin(), stChildren.end(), [](const QWidget *lpA, const QWidget *lpB) {
        return lpA->y() != lpB->y() ? lpA->y() < lpB->y() : lpA->x() < lpB->x();
    });
    QList<QWidget *> stOrdered;
    while (!stChildren.isEmpty()) {
        const QRect stFirst = stChildren.first()->geometry();
        QList<QWidget *> stRow{stChildren.takeFirst()};
        for (auto it = stChildren.begin(); it != stChildren.end();) {
            if (sameRow(stFirst, (*it)->geometry())) {
                stRow.append(*it);
                it = stChildren.erase(it);
            } else {
                ++it;
            }
        }
        std::stable_sort(stRow.begin(), stRow.end(),
                         [](const QWidget *lpA, const QWidget *lpB) { return lpA->x() < lpB->x(); });
        stOrdered += stRow;
    }
    return stOrdered;
}

// The checkable buttons that exclude one another with lpButton: its exclusive
// group, or the auto-exclusive buttons beside it.
QList<QAbstractButton *> exclusiveWith(const QAbstractButton *lpButton)
{
    QList<QAbstractButton *> stButtons;
    if (!lpButton->isCheckable())
        return stButtons;
    if (const QButtonGroup *lpGroup = lpButton->group())
        return lpGroup->exclusive() ? lpGroup->buttons() : stButtons;
    if (lpButton->autoExclusive() && lpButton->parentWidget()) {
        for (QAbstractButton *lpBeside : lpButton->parentWidget()->findChildren<QAbstractButton *>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (lpBeside->autoExclusive() && lpBeside->isCheckable())
                stButtons.append(lpBeside);
        }
    }
    return stButtons;
}

// A control Tab stops at; one with a focus proxy stops there through its proxy.
// Buttons that exclude one another (pages, setting types, radio buttons) are
// one stop, at the checked one; the arrow keys move among them.
bool isTabStop(const QWidget *lpWidget)
{
    if (lpWidget->focusProxy() || !lpWidget->isEnabled() || lpWidget->focusPolicy() == Qt::NoFocus)
        return false;
    if (const auto *lpButton = qobject_cast<const QAbstractButton *>(lpWidget)) {
        const QList<QAbstractButton *> stGroup = exclusiveWith(lpButton);
        auto isChecked = [](const QAbstractButton *lpOne) { return lpOne->isChecked(); };
        if (std::any_of(stGroup.cbegin(), stGroup.cend(), isChecked))
            return lpButton->isChecked();
    }
    return lpWidget->focusPolicy() & Qt::TabFocus;
}

void collect(const QWidget *lpParent, const QWidget *lpAlso, QList<QWidget *> &stStops)
{
    for (QWidget *lpChild : shownChildren(lpParent)) {
        if (isTabStop(lpChild) || lpChild == lpAlso)
            stStops.append(lpChild);
        collect(lpChild, lpAlso, stStops);
    }
}

} // namespace

QList<QWidget *> tabStopsInReadingOrder(QWidget *lpWindow, QWidget *lpAlso)
{
    QList<QWidget *> stStops;
    if (lpWindow && lpWindow->isVisible())
        collect(lpWindow, lpAlso, stStops);
    return stStops;
}

bool focusNextInReadingOrder(QWidget *lpWindow, bool blNext)
{
    QWidget *lpFocus = lpWindow->focusWidget();
    const QList<QWidget *> stStops = tabStopsInReadingOrder(lpWindow, lpFocus);
    const int nCount = stStops.size();
    // Without a focus inside, Tab starts at the first stop and Shift+Tab at the last.
    const int nAt = stStops.indexOf(lpFocus);
    const int nStep = blNext ? 1 : -1;
    int nIndex = nAt >= 0 ? nAt : (blNext ? -1 : nCount);
    for (int i = 0; i < nCount; ++i) {
        nIndex = (nIndex + nStep + nCount) % nCount;
        QWidget *lpStop = stStops.at(nIndex);
        if (lpStop == lpFocus || !isTabStop(lpStop))
            continue;
        lpStop->setFocus(blNext ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // A stop in a scrolled panel comes into view, ring and all.
        for (QWidget *lpAbove = lpStop->parentWidget(); lpAbove && lpAbove != lpWindow;
             lpAbove = lpAbove->parentWidget()) {
            if (auto *lpScroll = qobject_cast<QScrollArea *>(lpAbove))
                lpScroll->ensureWidgetVisible(lpStop, 8, 8);
        }
        return true;
    }
    return false;
}
