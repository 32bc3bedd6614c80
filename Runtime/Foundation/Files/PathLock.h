#pragma once
// Whether files are in use, as seen through advisory locks: writers of the download cache hold
// an exclusive flock on their "__lock" file, readers a shared one on each member they opened.
#include <string>

// For a directory: whether any entry below it is locked. For a regular file: whether an
// exclusive, non-blocking flock cannot be taken (it is released again at once), or the file
// cannot be opened. False for a path that is neither (or does not exist).
bool IsPathLocked(const std::string& path);

// Opens the file and holds a shared lock on it while the handle lives, so that IsPathLocked
// sees it in use; -1 when it cannot be opened or locked. Readers of cache entries hold one
// per member they opened.
int LockPathShared(const std::string& path);
// Releases the lock and closes the handle; -1 is ignored.
void UnlockPath(int handle);
