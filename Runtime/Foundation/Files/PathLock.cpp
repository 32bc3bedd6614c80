/*
 * Tests and holds flock locks on files. A lock belongs to one opening of a file, so the test also
 * sees locks taken through other descriptors of the same process.
 */
#include "Foundation/Files/PathLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsPathLocked(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return false;
    if (S_ISDIR(info.st_mode))
    {
        DIR* directory = opendir(path.c_str());
        if (directory == nullptr)
            return false;
        bool locked = false;
        while (!locked)
        {
            dirent* entry = readdir(directory);
            if (entry == nullptr)
                break;
            const std::string name = entry->d_name;
            // One locked entry settles the answer, so the walk ends there.
            if (name != "." && name != "..")
                locked = IsPathLocked(path + "/" + name);
        }
        closedir(directory);
        return locked;
    }
    if (!S_ISREG(info.st_mode))
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    // An exclusive request conflicts with shared and exclusive locks alike, so readers are noticed
    // too.
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!locked)
        flock(fd, LOCK_UN);
    close(fd);
    return locked;
}

int LockPathShared(const std::string& path)
{
    // Close-on-exec matters here: a descriptor inherited by a started program would keep the lock
    // alive after UnlockPath.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_SH | LOCK_NB) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

void UnlockPath(int handle)
{
    if (handle >= 0)
        close(handle);
}
