#pragma once

#include <set>
#include <string>

// Directory operations; relative paths resolve against the base folder (except RenamePath).

bool FileExistsAtPath(const std::string& path);
bool DirectoryExistsAtPath(const std::string& path);

// Names left out of listings: empty, hidden, "cvs", backups ending in '~', and ".tmp" files.
bool IsIgnoredDirectoryEntry(const std::string& name);
// Adds JoinPath(path, name) for every entry except ".", ".." and ignored names.
bool ListDirectoryEntries(const std::string& path, std::set<std::string>& entries);

bool CreateDirectoryAtPath(const std::string& path);
bool CreateDirectoryRecursive(const std::string& path);
// Deletes a file, link or directory tree; links are removed, not followed.
bool RemovePathRecursively(const std::string& path);
bool RenamePath(const std::string& from, const std::string& to);
// A file that cannot be opened for reading or exclusively locked, or a folder holding one
// (IsPathLocked of the path resolved against the data folder).
bool IsFileOrDirectoryInUse(const std::string& path);
// Marks a file or folder to be left out of backups (an extended attribute in the user namespace,
// one byte 1), or clears the mark; silent where the file system has no such attributes.
bool SetNoBackupAttribute(const std::string& path);
bool ResetNoBackupAttribute(const std::string& path);
bool HasNoBackupAttribute(const std::string& path);
