#include "ComboChoice.h"

#include "XInput.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <QWindow>

namespace XInput {

namespace {

// Longest wait for one step on a busy machine; a step ends as soon as it is done.
constexpr int kStepMs = 30000;
// Clicks on the combo box before its list is given up.
constexpr int kOpenTries = 3;

bool failed(const char *lpStep)
{
    qWarning("choosing a combo box item: %s", lpStep);
    return false;
}

// Whether the window holding lpWidget is shown and the server has drawn it.
bool onScreen(const QWidget *lpWidget)
{
    const QWindow *lpHandle = lpWidget->window()->windowHandle();
    return lpWidget->isVisible() && lpHandle && lpHandle->isExposed();
}

} // namespace

bool chooseItem(QComboBox *lpCombo, int nIndex)
{
    if (!QTest::qWaitFor([lpCombo] { return onScreen(lpCombo); }, kStepMs))
        return failed("the combo box is not on screen");
    QAbstractItemView *lpList = lpCombo->view();
    // Qt calls the list visible as soon as it asks for it; the pointer reaches
    // it only once the server has mapped it. A press that a busy window manager
    // took for itself opens nothing: as a user would, the test clicks again.
    bool blOpen = false;
    for (int nTry = 0; nTry < kOpenTries && !blOpen; ++nTry) {
        if (!click(lpCombo->mapToGlobal(lpCombo->rect().center())))
            return failed("no X input");
        blOpen = QTest::qWaitFor([lpList] { return onScreen(lpList); }, kStepMs / kOpenTries);
    }
    if (!blOpen)
        return failed("its list never came on screen");
    const QModelIndex stItem = lpCombo->model()->index(nIndex, lpCombo->modelColumn());
    const auto itemCentre = [lpList, &stItem] {
        return lpList->viewport()->mapToGlobal(lpList->visualRect(stItem).center());
    };
    // A pointer resting where it already is moves nothing: it goes a pixel and back.
    int nMoves = 0;
    if (!QTest::qWaitFor(
            [&] {
                moveTo(itemCentre() + QPoint(0, (nMoves++ % 2) ? 1 : 0));
                return lpList->currentIndex() == stItem;
            },
            kStepMs))
        return failed("the list never marked the item under the pointer");
    if (!click(itemCentre()))
        return failed("no X input");
    if (!QTest::qWaitFor([lpList] { return !lpList->isVisible(); }, kStepMs))
        return failed("the list stayed open after the click");
    if (lpCombo->currentIndex() != nIndex)
        return failed("another item was chosen");
    return true;
}

} // namespace XInput
