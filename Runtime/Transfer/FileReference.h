#pragma once
#include <cstdint>

// The stored form of an object reference.
struct FileReference
{
    int32_t fileID = 0; // 0: same file; n > 0: the file's n-th external reference
    int32_t pathID = 0; // local ID inside that file; 0 for null
};

// Conversions relative to the file being written or read right now (the persistent
// manager's active file); without a persistent manager both give null.
FileReference InstanceIDToFileReference(int32_t instanceID);
int32_t FileReferenceToInstanceID(const FileReference& reference);

// The persistent manager installs the conversions when it is created.
struct FileReferenceConverter
{
    FileReference (*toFile)(int32_t instanceID);
    int32_t (*toInstanceID)(const FileReference& reference);
};
void SetFileReferenceConverter(const FileReferenceConverter* converter);
const FileReferenceConverter* GetFileReferenceConverter();
