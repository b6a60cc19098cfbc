/*
 * Fills the tip dialog with fixed wording and a single button; all behaviour comes from the base
 * class.
 */
#include "CQDlgUpdateNotice.h"

CQDlgUpdateNotice::CQDlgUpdateNotice(QWidget *parent)
    : CQDlgTipSimple(parent)
{
    setTitle(tr("Update"));
    setText(tr("Please update this program with the system's package manager, for example with "
               "sudo apt upgrade in a terminal."));
    setSingleButton();
    setOkText(tr("Open again"));
}
