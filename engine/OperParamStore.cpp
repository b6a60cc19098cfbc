/*
 * Builds the one process-wide set of rule records with a file table for each listed business type,
 * and hands out both by type or through fixed accessors.
 */
#include "OperParamStore.h"

#include "CFileTable.h"

OperParamStore::OperParamStore()
{
    // param gives null for None and is dereferenced here, so kBusinessTypes must not hold it.
    for (const EmBusinessType emType : kBusinessTypes)
        m_tables[size_t(codeOf(emType))] = std::make_unique<CFileTable>(emType, *param(emType), *this);
}

// Defined here, where CFileTable is complete, as the unique_ptrs need; the tables are declared
// after the records and so are destroyed before them.
OperParamStore::~OperParamStore() = default;

CFileTable *OperParamStore::table(EmBusinessType emBusinessType) const
{
    return m_tables[size_t(codeOf(emBusinessType))].get(); // null at None
}

OperParam *OperParamStore::param(EmBusinessType emBusinessType)
{
    switch (emBusinessType) {
    case BusinessRenameFile: return &renameFile;
    case BusinessRenameDir: return &renameDir;
    case BusinessFileTime: return &fileTimeAttr;
    case BusinessDirTime: return &dirTimeAttr;
    case BusinessExtractFile: return &extractFileName;
    case BusinessExtractDir: return &extractDirName;
    case BusinessCreateFile: return &createFile;
    case BusinessNone: break;
    }
    return nullptr;
}

OperParamStore &operParamStore()
{
    // The constructor passes itself on as *this: calling this function while store is still being
    // constructed would re-enter its initialisation.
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
