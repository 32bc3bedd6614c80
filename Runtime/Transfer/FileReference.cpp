/*
 * Forwards both conversions to an installed pair of functions and answers null when none is
 * installed or the input is null.
 */
#include "Transfer/FileReference.h"

static const FileReferenceConverter* gConverter = nullptr;

// Only the pointer is kept, so the table must stay alive while installed.
void SetFileReferenceConverter(const FileReferenceConverter* converter) { gConverter = converter; }
const FileReferenceConverter* GetFileReferenceConverter() { return gConverter; }

FileReference InstanceIDToFileReference(int32_t instanceID)
{
    if (instanceID == 0 || !gConverter)
        return FileReference();
    return gConverter->toFile(instanceID);
}

int32_t FileReferenceToInstanceID(const FileReference& reference)
{
    // A zero pathID alone makes the reference null, whatever the fileID.
    if (reference.pathID == 0 || !gConverter)
        return 0;
    return gConverter->toInstanceID(reference);
}
