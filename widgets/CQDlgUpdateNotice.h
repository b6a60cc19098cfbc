#pragma once

#include "CQDlgTipSimple.h"

// What the updater shows once the program has closed for an update: this
// installation is updated by the system's package manager. Its one button, the
// close button and Esc all end it; the program is then opened again.
class CQDlgUpdateNotice : public CQDlgTipSimple
{
    Q_OBJECT

public:
    explicit CQDlgUpdateNotice(QWidget *parent = nullptr);
};
