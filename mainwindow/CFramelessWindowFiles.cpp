#include "CFramelessWindow.h"

// Adding files and folders, rule files, output folders and the creation template.

void CFramelessWindow::selectFiles() {}

void CFramelessWindow::addUrls(const QList<QUrl> &, bool, bool) {}

void CFramelessWindow::importFinished(QList<FileInfo>) {}

void CFramelessWindow::selectSaveToDir() {}

void CFramelessWindow::selectExtractNameDstDir() {}

void CFramelessWindow::selectCreateFileDstDir() {}

void CFramelessWindow::selectCreateFileTemplateFile() {}
