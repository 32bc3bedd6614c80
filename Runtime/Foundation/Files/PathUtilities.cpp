/*
 * Takes path strings apart and puts them together purely as text, without asking the file system
 * whether anything exists. The one piece of shared state is the base folder, which
 * MakeAbsolutePath puts before relative paths at the time of the call, so changing it redirects
 * later calls but not paths already resolved.
 */
#include "Foundation/Files/PathUtilities.h"

#include "Foundation/Utilities/LabelledString.h"

#include <cstring>
#include <strings.h>

static StaticString& BaseFolder()
{
    static StaticString s_BaseFolder;
    return s_BaseFolder;
}

bool IsAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

std::string MakeAbsolutePath(const std::string& path)
{
    // With an empty base folder JoinPath returns the relative path unchanged, and the system then
    // resolves it against the working directory.
    return IsAbsolutePath(path) ? path : JoinPath(GetBaseFolder(), path);
}

std::string GetBaseFolder() { return std::string(BaseFolder().data(), BaseFolder().size()); }
void SetBaseFolder(const std::string& path) { BaseFolder().assign(path.data(), path.size()); }
void ClearBaseFolder() { BaseFolder().clear(); }

std::string JoinPath(const std::string& a, const std::string& b)
{
    if (b.empty())
        return a;
    if (a.empty())
        return b;
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    // Drops one of the two slashes: "a/" and "/b" give "a/b". A leading slash in b does not make
    // it replace a.
    if (aSlash && bSlash)
        return a + b.substr(1);
    if (aSlash || bSlash)
        return a + b;
    return a + '/' + b;
}

std::string AppendPathExtension(const std::string& path, const std::string& extension)
{
    return extension.empty() ? path : path + "." + extension;
}

// Index of the extension dot, or npos when the last '.' is missing or lies in a folder name.
static size_t ExtensionDot(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return dot;
    const size_t slash = path.rfind('/');
    // In "v1.2/data" the last dot is at 2 and the slash at 4, so the dot belongs to the folder and
    // the file has no extension.
    if (slash != std::string::npos && dot < slash)
        return std::string::npos;
    return dot;
}

std::string GetPathExtension(const std::string& path)
{
    const size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string StripPathExtension(const std::string& path)
{
    const size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string PathParent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // A trailing slash counts as the last one, so "a/b/" gives "a/b", and "/x" gives an empty
    // string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string PathLastComponent(const std::string& path)
{
    return PathLastComponent(path.c_str(), path.size());
}

const char* PathLastComponent(const char* path, size_t length)
{
    for (size_t i = length; i > 0; --i)
        if (path[i - 1] == '/')
            return path + i;
    return path;
}

std::vector<std::string> SplitString(const char* text, size_t length, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // Runs one step past the text so that the end closes the last piece; the length test must come
    // before text[i] is read. "a,,b" gives "a" and "b".
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || text[i] == separator)
        {
            if (i > start)
                pieces.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}

bool IsPathInFolder(const std::string& path, const std::string& folder)
{
    if (path.size() < folder.size() || strncasecmp(path.c_str(), folder.c_str(), folder.size()) != 0)
        return false;
    // Keeps "/data/Rawest" out of "/data/Raw", as the next character must be a slash unless the
    // paths are equally long, the folder ends in one, or the folder is empty.
    return path.size() == folder.size() || folder.empty() || path[folder.size()] == '/' || folder.back() == '/';
}

std::string ResolveSymlinks(const std::string& path)
{
    return path;
}
