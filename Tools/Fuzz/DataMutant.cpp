// OrbelDataMutant: copies a data folder and changes one stored field of the copy.
//   OrbelDataMutant SOURCE_FOLDER OUT_FOLDER KEY=VALUE
// The mutations are those of DataFolderMutations.h.
#include "DataFolderMutations.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4 || std::string(argv[3]).find('=') == std::string::npos)
    {
        std::fprintf(stderr, "usage: OrbelDataMutant SOURCE_FOLDER OUT_FOLDER KEY=VALUE\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const std::string mutation = argv[3];
    const size_t equals = mutation.find('=');
    std::error_code error;
    fs::remove_all(argv[2], error);
    fs::copy(argv[1], argv[2], fs::copy_options::recursive, error);
    if (error)
    {
        std::fprintf(stderr, "OrbelDataMutant: cannot copy %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    return MutateDataFolder(argv[2], mutation.substr(0, equals), mutation.substr(equals + 1)) ? 0 : 1;
}
