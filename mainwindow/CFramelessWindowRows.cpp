#include "CFramelessWindow.h"

// Row actions and in-cell editing of the file tables.

void CFramelessWindow::onFileViewClicked(QModelIndex) {}

void CFramelessWindow::editBaseNameFinished(QString, int, bool) {}

void CFramelessWindow::editDateTimeAttrFinished(QDateTime, int, int, bool) {}

void CFramelessWindow::onFileViewEntered(QModelIndex) {}

void CFramelessWindow::deleteRow(int) {}

void CFramelessWindow::openDirOfRow(int) {}

void CFramelessWindow::prepareClearAllFiles() {}

void CFramelessWindow::clearAllFiles() {}

void CFramelessWindow::showIllegalNameTip(QPoint) {}

void CFramelessWindow::closeIllegalNameTip() {}

void CFramelessWindow::focusOut() {}

void CFramelessWindow::slotHeaderClicked(int) {}
