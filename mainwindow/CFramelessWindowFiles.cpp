#include "CFramelessWindow.h"

// Adding files and folders, rule files, output folders and the creation template.

void CFramelessWindow::selectFiles() {}

void CFramelessWindow::addUrls(const QList<QUrl> &, bool, bool) {}

void CFramelessWindow::importFinished(QList<FileInfo>) {}

void CFramelessWindow::resetRuleFile() {}

void CFramelessWindow::selectRuleFile() {}

void CFramelessWindow::preParseRuleFileFinished(void *, int, QStringList) {}

void CFramelessWindow::parseRuleFileFinished() {}

void CFramelessWindow::selectSaveToDir() {}

void CFramelessWindow::selectExtractNameDstDir() {}

void CFramelessWindow::selectCreateFileDstDir() {}

void CFramelessWindow::selectCreateFileTemplateFile() {}
