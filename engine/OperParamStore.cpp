#include "OperParamStore.h"

#include "CFileTable.h"

OperParamStore::OperParamStore()
{
    for (int nType = BusinessRenameFile; nType <= BusinessCreateFile; ++nType)
        m_tables[size_t(nType)] = std::make_unique<CFileTable>(nType, *param(nType), *this);
}

OperParamStore::~OperParamStore() = default;

CFileTable *OperParamStore::table(int nBusinessType) const
{
    return nBusinessType >= BusinessRenameFile && nBusinessType <= BusinessCreateFile
               ? m_tables[size_t(nBusinessType)].get()
               : nullptr;
}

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
