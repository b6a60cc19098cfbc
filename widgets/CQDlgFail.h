#pragma once

#include "CQDlgRunResult.h"

class Ui_CQDlgFail;

// Result dialog of a run that failed or stopped early: Cancel (result 0) or
// contact customer service (result 1).
class CQDlgFail : public CQDlgRunResult
{
    Q_OBJECT

public:
    explicit CQDlgFail(QWidget *parent = nullptr);
    ~CQDlgFail() override;

    // For a failure the user can mend: only the button that closes, read as "OK".
    void offerNoService();
    // szAdvice, what the user can do, as the detail: read rather than glanced
    // at, so larger and darker than a count, on as many lines as it takes,
    // with room above the buttons; the dialog grows to hold it.
    void showAdvice(const QString &szAdvice);

private:
    Ui_CQDlgFail *m_ui = nullptr;
};
