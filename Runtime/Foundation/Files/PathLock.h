#pragma once
// Whether files are in use, as seen through advisory locks: writers of the download cache hold
// an exclusive flock on their "__lock" file, readers a shared one on each member they opened.
#include <string>

// For a directory: whether any entry below it is locked. For a regular file: whether an
// exclusive, non-blocking flock cannot be taken (it is released again at once), or the file
// cannot be opened. False for a path that is neither (or does not exist).
bool IsPathLocked(const std::string& path);
