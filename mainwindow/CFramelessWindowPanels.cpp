#include "CFramelessWindow.h"

// Edits of the settings panel that the form connects by name. The rule panels
// read their fields when a preview or a run needs them; these slots are where
// a change will refresh the preview.

void CFramelessWindow::on_editExtNameNew_textChanged(QString) {}

void CFramelessWindow::on_editExtNameSearch_textChanged(QString) {}

void CFramelessWindow::on_editExtNameReplace_textChanged(QString) {}

void CFramelessWindow::on_editCreateFileOutputFileName_textChanged(QString) {}

void CFramelessWindow::on_editExtractOutputFileName_textChanged(QString) {}

void CFramelessWindow::on_editBaseNameSeparator_textChanged(QString) {}

void CFramelessWindow::on_editFileAttrCreateTime_dateTimeChanged(QDateTime) {}

void CFramelessWindow::on_editFileAttrModificationTime_dateTimeChanged(QDateTime) {}

void CFramelessWindow::on_editBaseNameSearch_textChanged(QString) {}

void CFramelessWindow::on_editBaseNameReplace_textChanged(QString) {}
