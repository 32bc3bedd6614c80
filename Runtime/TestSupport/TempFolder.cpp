/*
 * Ties a folder on disk to the life of an object: the constructor makes it through mkdtemp and
 * keeps its path, and the destructor removes the tree, an empty path marking that there is nothing
 * to remove.
 */
#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

std::string TemporaryRoot()
{
    const char* root = std::getenv("TMPDIR");
    return root != nullptr && *root != '\0' ? std::string(root) : std::string("/tmp");
}

std::string MakeTemporaryFolder(const char* prefix)
{
    const std::string pattern = TemporaryRoot() + "/" + prefix + "XXXXXX";
    // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
    {
        ADD_FAILURE() << "cannot make a temporary folder " << pattern << ": " << std::strerror(errno);
        return std::string();
    }
    return name.data();
}

ScopedTempFolder::ScopedTempFolder(const char* prefix) : m_Path(MakeTemporaryFolder(prefix))
{
}

ScopedTempFolder::~ScopedTempFolder()
{
    if (m_Path.empty())
        return;
    // The error_code overload reports a failed removal without throwing from the destructor.
    std::error_code error;
    std::filesystem::remove_all(m_Path, error);
}
