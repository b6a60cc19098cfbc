#pragma once

class IFileSystem;

// The process-wide file system the engine calls. Tests swap in a fake.
IFileSystem &fileSystem();
// Installs lpFileSystem (null: the native one) and returns the one installed before.
// Swap only while no worker is running.
IFileSystem *setFileSystem(IFileSystem *lpFileSystem);
// The native implementation, for fakes that pass calls through.
IFileSystem &nativeFileSystem();
