// Writes the seed corpus of the Vexil fuzzer: every shader source of the project, one file each.
//   VexilSeedCorpus <corpus folder> <shader sources folder>
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <corpus folder> <shader sources folder>\n", argv[0]);
        return 2;
    }
    int copied = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[2], error))
        if (entry.path().extension() == ".shader")
        {
            const auto target = std::filesystem::path(argv[1]) / (std::to_string(copied++) + "-" + entry.path().filename().string());
            if (!std::filesystem::copy_file(entry.path(), target, std::filesystem::copy_options::overwrite_existing, error))
            {
                std::fprintf(stderr, "cannot copy %s: %s\n", entry.path().c_str(), error.message().c_str());
                return 1;
            }
        }
    if (error || copied == 0)
    {
        std::fprintf(stderr, "no shader sources under %s\n", argv[2]);
        return 1;
    }
    return 0;
}
