#pragma once

#include "CQDlgRunResult.h"

class Ui_CQDlgSuccess;

// Result dialog of a run that completed: its one button (result 1) offers to
// open what the run wrote.
class CQDlgSuccess : public CQDlgRunResult
{
    Q_OBJECT

public:
    explicit CQDlgSuccess(QWidget *parent = nullptr);
    ~CQDlgSuccess() override;

private:
    Ui_CQDlgSuccess *m_ui = nullptr;
};
