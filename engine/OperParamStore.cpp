#include "OperParamStore.h"

OperParam *OperParamStore::param(int nBusinessType)
{
    switch (nBusinessType) {
    case BusinessRenameFile: return &renameFile;
    case BusinessRenameDir: return &renameDir;
    case BusinessFileTime: return &fileTimeAttr;
    case BusinessDirTime: return &dirTimeAttr;
    case BusinessExtractFile: return &extractFileName;
    case BusinessExtractDir: return &extractDirName;
    case BusinessCreateFile: return &createFile;
    default: return nullptr;
    }
}

OperParamStore &operParamStore()
{
    static OperParamStore store; // thread-safe first construction
    return store;
}

OperParam &renameFileParam() { return operParamStore().renameFile; }
OperParam &renameDirParam() { return operParamStore().renameDir; }
TimeAttrOperParam &fileTimeAttrParam() { return operParamStore().fileTimeAttr; }
TimeAttrOperParam &dirTimeAttrParam() { return operParamStore().dirTimeAttr; }
ExtractOperParam &extractFileNameParam() { return operParamStore().extractFileName; }
ExtractOperParam &extractDirNameParam() { return operParamStore().extractDirName; }
CreateOperParam &createFileParam() { return operParamStore().createFile; }

OperParam *currentOperParam()
{
    return operParamStore().param(operParamStore().businessType);
}
