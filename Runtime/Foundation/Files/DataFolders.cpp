/*
 * Keeps the player's folder paths and the copy buffer in one process-wide record, which the
 * setters overwrite and the getters copy from. Setters only store the string; the documents and
 * caches folders are created on disk when their getters are called.
 */
#include "Foundation/Files/DataFolders.h"

#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/PathUtilities.h"

namespace
{
struct Folders
{
    std::string data;
    std::string documents;
    std::string caches;
    std::string library;
    std::string copyBuffer;
};

Folders& GetFolders()
{
    // Built on first use, so a setter may run even from another file's static initialiser.
    static Folders folders;
    return folders;
}

std::string ExistingOrCreatedFolder(const std::string& path)
{
    // An empty path would resolve to the base folder, so it is turned away before anything is
    // created.
    if (!path.empty() && CreateDirectoryRecursive(path))
        return path;
    return std::string();
}
}

void SetDataFolder(const std::string& path) { GetFolders().data = path; }
void SetDocumentsFolder(const std::string& path) { GetFolders().documents = path; }
void SetCachesFolder(const std::string& path) { GetFolders().caches = path; }
void SetLibraryFolder(const std::string& path) { GetFolders().library = path; }
std::string GetLibraryPath() { return GetFolders().library; }

std::string GetDataFolder() { return GetFolders().data; }
std::string GetRawFolder() { return JoinPath(GetFolders().data, "Raw"); }
std::string GetPersistentDataPath() { return ExistingOrCreatedFolder(GetFolders().documents); }
std::string GetTemporaryCachePath() { return ExistingOrCreatedFolder(GetFolders().caches); }

std::string GetCopyBuffer() { return GetFolders().copyBuffer; }
void SetCopyBuffer(const std::string& text) { GetFolders().copyBuffer = text; }
