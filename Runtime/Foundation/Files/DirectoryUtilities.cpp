/*
 * Wraps the POSIX calls for testing, listing, creating, deleting and marking files and folders,
 * and reports failure through the return value without logging. Tests, listing and creation
 * resolve their path at each system call, while deletion resolves it once and then recurses on
 * full paths. Recursive creation climbs to the nearest existing parent and makes the missing
 * folders on the way back.
 */
#include "Foundation/Files/DirectoryUtilities.h"

#include "Foundation/Files/File.h"
#include "Foundation/Files/PathLock.h"
#include "Foundation/Files/PathUtilities.h"

#include <cstdio>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

static bool StatPath(const std::string& path, struct stat& st)
{
    return stat(MakeAbsolutePath(path).c_str(), &st) == 0;
}

bool FileExistsAtPath(const std::string& path)
{
    struct stat st;
    return StatPath(path, st) && S_ISREG(st.st_mode);
}

bool DirectoryExistsAtPath(const std::string& path)
{
    struct stat st;
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool IsIgnoredDirectoryEntry(const std::string& name)
{
    if (name.empty() || name[0] == '.' || name.back() == '~')
        return true;
    if (strcasecmp(name.c_str(), "cvs") == 0)
        return true;
    // The size test comes first because the subtraction would wrap round for names shorter than
    // four characters.
    return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".tmp") == 0;
}

bool ListDirectoryEntries(const std::string& path, std::set<std::string>& entries)
{
    DIR* dir = opendir(MakeAbsolutePath(path).c_str());
    if (!dir)
        return false;
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || IsIgnoredDirectoryEntry(name))
            continue;
        // The set is not cleared first, so the entries of several folders can be gathered in one
        // set.
        entries.insert(JoinPath(path, name));
    }
    closedir(dir);
    return true;
}

bool CreateDirectoryAtPath(const std::string& path)
{
    struct stat st;
    // An existing folder counts as success, so creation can be repeated; a regular file of that
    // name is a failure.
    if (StatPath(path, st))
    {
        if (S_ISREG(st.st_mode))
            return false;
        if (S_ISDIR(st.st_mode))
            return true;
    }
    return mkdir(MakeAbsolutePath(path).c_str(), 0755) == 0;
}

bool CreateDirectoryRecursive(const std::string& path)
{
    std::string parent = PathParent(path);
    // "/x" lies in the root folder and "x" in the base folder.
    if (parent.empty())
        parent = IsAbsolutePath(path) ? "/" : ".";
    if (DirectoryExistsAtPath(parent))
        return CreateDirectoryAtPath(path);
    // Stops the recursion: a bare name has the parent ".", whose own parent is "." again, so a
    // missing base folder would recurse without end.
    if (path.find('/') == std::string::npos)
        return false;
    // With only "a" present, "a/b/c" first recurses to make "a/b" and then makes "c" inside it.
    return CreateDirectoryRecursive(parent) && CreateDirectoryAtPath(path);
}

static bool RemoveResolvedPath(const std::string& path)
{
    struct stat st;
    // lstat describes a link itself, so a link to a folder takes the unlink branch and the
    // folder's contents stay.
    if (lstat(path.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
        return unlink(path.c_str()) == 0;

    DIR* dir = opendir(path.c_str());
    if (!dir)
        return false;
    bool ok = true;
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (!RemoveResolvedPath(JoinPath(path, name)))
        {
            // The first failure ends the walk; entries deleted before it are not restored.
            ok = false;
            break;
        }
    }
    closedir(dir);
    return ok && rmdir(path.c_str()) == 0;
}

bool RemovePathRecursively(const std::string& path)
{
    return RemoveResolvedPath(MakeAbsolutePath(path));
}

bool RenamePath(const std::string& from, const std::string& to)
{
    return rename(from.c_str(), to.c_str()) == 0;
}

bool IsFileOrDirectoryInUse(const std::string& path)
{
    // The same advisory-lock test as the download cache's, on the resolved path.
    return IsPathLocked(MakeAbsolutePath(path));
}

namespace
{
const char* const kNoBackupAttribute = "user.orbel.nobackup";
}

bool SetNoBackupAttribute(const std::string& path)
{
    const char one = 1;
    return setxattr(path.c_str(), kNoBackupAttribute, &one, 1, 0) == 0;
}

bool ResetNoBackupAttribute(const std::string& path)
{
    return removexattr(path.c_str(), kNoBackupAttribute) == 0;
}

bool HasNoBackupAttribute(const std::string& path)
{
    char value = 0;
    // The one-byte buffer makes getxattr fail on a longer value, so only a single byte 1 counts as
    // the mark.
    return getxattr(path.c_str(), kNoBackupAttribute, &value, 1) == 1 && value == 1;
}
