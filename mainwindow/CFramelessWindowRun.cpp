#include "CFramelessWindow.h"

// Running an operation, its results and the undo of the last run.

void CFramelessWindow::prepareOperation() {}

void CFramelessWindow::doOperation() {}

void CFramelessWindow::renameFinished() {}

void CFramelessWindow::prepareUndoOperation() {}

void CFramelessWindow::undoOperation() {}

void CFramelessWindow::undoOperationFinished() {}

void CFramelessWindow::changeFileAttrFinished() {}

void CFramelessWindow::extractNameFinished(QString) {}

void CFramelessWindow::createFileFinished(QString) {}
