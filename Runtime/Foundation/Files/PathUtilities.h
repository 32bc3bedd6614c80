#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Path strings are byte strings with '/' as the separator. Relative paths that reach the file
// system are resolved against one process-wide base folder (empty at start).

bool IsAbsolutePath(const std::string& path);
// The path itself when absolute, else JoinPath(base folder, path).
std::string MakeAbsolutePath(const std::string& path);

std::string GetBaseFolder();
void SetBaseFolder(const std::string& path);
void ClearBaseFolder();

// a and b with exactly one '/' between them; a when b is empty, b when a is empty.
std::string JoinPath(const std::string& a, const std::string& b);
// path + "." + extension, or path when the extension is empty.
std::string AppendPathExtension(const std::string& path, const std::string& extension);
// Text after the last '.' that follows the last '/'; empty when there is none.
std::string GetPathExtension(const std::string& path);
// Path without its extension (unchanged when the last '.' lies before the last '/').
std::string StripPathExtension(const std::string& path);
// Text before the last '/'; empty when there is none.
std::string PathParent(const std::string& path);
// Text after the last '/' (the whole path when there is none).
std::string PathLastComponent(const std::string& path);
const char* PathLastComponent(const char* path, size_t length);
// Pieces between separators; empty pieces are left out.
std::vector<std::string> SplitString(const char* text, size_t length, char separator);
// Whether path lies in folder (ASCII case ignored), matching at a component boundary.
bool IsPathInFolder(const std::string& path, const std::string& folder);
// Returns the path as it is; other platforms resolve links here.
std::string ResolveSymlinks(const std::string& path);
