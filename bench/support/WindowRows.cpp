#include "WindowRows.h"

#include "CFramelessWindow.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "StallMeter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

using namespace FileTableLayout;

void listRenameRows(CFramelessWindow &stWindow, int nCount, const std::function<FileInfo(int)> &fnEntry)
{
    QStandardItemModel *lpModel = stWindow.fileModel(BusinessRenameFile);
    QSortFilterProxyModel *lpProxy = stWindow.proxyModel(BusinessRenameFile);
    OperParam &rec = renameFileParam();
    lpProxy->setSourceModel(nullptr);
    lpModel->setRowCount(nCount);
    for (int i = 0; i < nCount; ++i) {
        const FileInfo info = fnEntry(i);
        auto *lpName = new QStandardItem(info.fileName);
        lpName->setData(info.absoluteFilePath, PathRole);
        lpName->setData(false, FolderRole);
        lpModel->setItem(i, Rename::OldName, lpName);
        lpModel->setItem(i, Rename::NewName, new QStandardItem(info.fileName));
        lpModel->setItem(i, Rename::Location, new QStandardItem(info.absolutePath + QLatin1Char('/')));
        auto *lpStatus = new QStandardItem;
        lpStatus->setData(StatusPending, StatusRole);
        lpModel->setItem(i, Rename::Status, lpStatus);
        rec.files.insert(info.absoluteFilePath, info);
    }
    lpProxy->setSourceModel(lpModel);
}

double actAndWait(QApplication &stApp, CStallMeter &stStalls, const std::function<void()> &fnAct,
                  const std::function<bool()> &fnDone)
{
    QElapsedTimer stTimer;
    stTimer.start();
    stStalls.start();
    fnAct();
    while (!fnDone())
        stApp.processEvents(QEventLoop::WaitForMoreEvents);
    stStalls.stop();
    return double(stTimer.nsecsElapsed()) / 1e9;
}
