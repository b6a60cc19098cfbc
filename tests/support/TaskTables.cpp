/*
 * Brings up a task page's table for a test: it switches to the page, fills in the create-file
 * settings when that type is asked for, refreshes the operation bar and waits until the view is
 * visible and has rows.
 */
#include "TaskTables.h"

#include "CQFileTableView.h"
#include "WindowFixture.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>

CQFileTableView *showTaskTable(CWindowFixture &stFixture, EmBusinessType emType, const char *szPageButton,
                               const char *szView, const QString &szFolder)
{
    CFramelessWindow *lpWindow = stFixture.window();
    auto *lpButton = stFixture.requiredWidget<QPushButton>(szPageButton);
    if (!lpButton->isChecked())
        lpButton->click();
    if (!QTest::qWaitFor([lpButton] { return lpButton->isChecked(); }))
        return nullptr;
    if (emType == BusinessCreateFile) {
        stFixture.requiredWidget<QPushButton>("btnCreateFileSettingCustom")->click();
        // The answer has to be queued before selectCreateFileDstDir() runs.
        stFixture.pickerAnswers.enqueue({szFolder});
        lpWindow->selectCreateFileDstDir();
        stFixture.requiredWidget<QSpinBox>("spinCreateFileNum")->setValue(3);
    }
    lpWindow->refreshOperationBar();
    auto *lpView = stFixture.requiredWidget<CQFileTableView>(szView);
    const bool blShown =
        QTest::qWaitFor([lpView] { return lpView->isVisible() && lpView->model()->rowCount() > 0; });
    // Null tells the caller that the wait ran out.
    return blShown ? lpView : nullptr;
}
