#pragma once

#include "CLinuxFileSystem.h"

class IFileSystem;

// The real file system, installed while it lives, where somebody (another member
// of a team folder) puts a file of their own ("theirs") into a folder the program
// made as soon as it is set aside to be removed ("~velmo-made-"), and makes a
// folder of their own under its name.
class CFolderFilledAsideFileSystem : public CLinuxFileSystem
{
public:
    CFolderFilledAsideFileSystem();
    ~CFolderFilledAsideFileSystem() override;

protected:
    int renameInFolder(int fdDir, const QByteArray &szName, const QByteArray &szAside) override;

private:
    IFileSystem *m_lpPrevious;
};
