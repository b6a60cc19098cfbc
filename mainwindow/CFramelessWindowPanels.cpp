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

// Rule panel slots driven by combo boxes, button groups, check boxes and spin boxes.

void CFramelessWindow::saveAsTypeChanged(int) {}

void CFramelessWindow::businessTypeChanged(int, bool) {}

void CFramelessWindow::settingTypeChanged(int, bool) {}

void CFramelessWindow::randomStrTypeChanged(int) {}

void CFramelessWindow::renameFileSeqNumDateTimeTypeChanged(int) {}

void CFramelessWindow::createFileSeqNumDateTimeTypeChanged(int) {}

void CFramelessWindow::seqNumDateTimeStyleChanged(int) {}

void CFramelessWindow::specificDeletedTypeChanged(int) {}

void CFramelessWindow::specificDeletePosTypeChanged(int) {}

void CFramelessWindow::wordCaseTypeChanged(int) {}

void CFramelessWindow::simTraSwitchChanged(int) {}

void CFramelessWindow::chinesePinyinSwitchChange(int) {}

void CFramelessWindow::ruleTypeSwitchChange(int) {}

void CFramelessWindow::createFileTypeChanged(int) {}

void CFramelessWindow::extractOutputTypeChange(int) {}

void CFramelessWindow::numberPosChanged(int) {}

void CFramelessWindow::extNameOperTypeChanged(int) {}

void CFramelessWindow::onCheckBoxStateChanged(int) {}

void CFramelessWindow::onCheckFileAttrCreateTimeStateChanged(int) {}

void CFramelessWindow::onCheckFileAttrModificationTimeStateChanged(int) {}

void CFramelessWindow::onSpinBoxValueChanged(int) {}

void CFramelessWindow::onFileViewDragFinished(int, int) {}

void CFramelessWindow::insertNamePosChanged(int) {}

void CFramelessWindow::deleteNameWayChanged(int) {}

void CFramelessWindow::extractExtNameOrNot(int) {}

void CFramelessWindow::numberTypeChanged(int) {}

// The operation bar and the panels follow the records and the button groups.

void CFramelessWindow::refreshOperationBar() {}

void CFramelessWindow::refreshPanels() {}
