// Writes the data-folder fuzzer's seed corpus: the demo data folder as the data builder writes it
// for the engine's classes without the script host (the build folders bring the scripts), the
// same with idle game objects, one mutant per stored field that once broke the player, and the
// build's own data folders given (the demo's, the game's; every file the player reads but the
// script assemblies, DataFolderArchive.h); a level file given (FOLDER/levelN) is its folder with
// that scene as the second level. With --demo-only the demo folder is the only seed of its own
// (no idle objects, no mutants): the short run of the test suite takes it and one build folder.
//   DataFolderSeedCorpus CORPUS_FOLDER [--demo-only] [DATA_FOLDER | DATA_FOLDER/levelN...]
#include "DataFolderArchive.h"
#include "DataFolderMutations.h"
#include "DemoData/DemoDataWriter.h"
#include "RegisterCoreEngineClasses.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
bool WriteSeed(const std::string& corpus, const std::string& name, const std::string& folder, const std::string& secondLevel = std::string())
{
    std::vector<uint8_t> bytes;
    if (!PackDataFolder(folder, bytes, secondLevel))
    {
        std::fprintf(stderr, "DataFolderSeedCorpus: %s is not a whole data folder\n", folder.c_str());
        return false;
    }
    FILE* file = std::fopen((corpus + "/" + name).c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file != nullptr)
        std::fclose(file);
    return written;
}

bool WriteDemoFolder(const std::string& folder, int idleGameObjects)
{
    std::filesystem::create_directories(folder);
    DemoDataOptions options;
    options.extraIdleGameObjects = idleGameObjects;
    std::string error;
    if (WriteDemoDataFolder(folder, options, &error))
        return true;
    std::fprintf(stderr, "DataFolderSeedCorpus: %s\n", error.c_str());
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: DataFolderSeedCorpus CORPUS_FOLDER [--demo-only] [DATA_FOLDER...]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const std::string corpus = argv[1];
    const bool demoOnly = argc > 2 && std::string(argv[2]) == "--demo-only";
    const int firstGiven = demoOnly ? 3 : 2;
    const std::string work = corpus + "/.work";
    fs::create_directories(corpus);
    InitObjectRuntime();
    RegisterCoreEngineClasses();
    RunClassRegistrations();
    InitManagerContext();
    const bool written = WriteDemoFolder(work + "/demo", 0) && (demoOnly || WriteDemoFolder(work + "/idle", 3));
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
    if (!written || !WriteSeed(corpus, "demo", work + "/demo") || (!demoOnly && !WriteSeed(corpus, "demo-idle", work + "/idle")))
        return 1;

    static const char* const kMutations[][2] = {
        {"fixed-timestep", "0"},       {"fixed-timestep", "-1"},         {"fixed-timestep", "nan"},
        {"fixed-timestep", "1e-30"},   {"time-scale", "1e30"},           {"time-scale", "nan"},
        {"father-path-id", "1073741824"}, {"father-path-id", "-6"},      {"father-path-id", "self"},      {"last-local-id", "1073741824"},
        {"first-component", "itself"},
    };
    int count = demoOnly ? 1 : 2;
    for (const auto& mutation : kMutations)
    {
        if (demoOnly)
            break;
        const std::string folder = work + "/mutant";
        std::error_code error;
        fs::remove_all(folder, error);
        fs::copy(work + "/idle", folder, fs::copy_options::recursive, error);
        const std::string name = std::string("mutant-") + mutation[0] + "=" + mutation[1];
        if (error || !MutateDataFolder(folder, mutation[0], mutation[1]) || !WriteSeed(corpus, name, folder))
            return 1;
        ++count;
    }
    for (int i = firstGiven; i < argc; ++i)
    {
        const fs::path given = argv[i];
        const std::string level = given.filename().string();
        const bool levelFile = level.rfind("level", 0) == 0 && fs::is_regular_file(given);
        const int number = i - firstGiven + 1;
        const std::string name = (number == 1 ? "build-data" : "build-data-" + std::to_string(number)) + (levelFile ? "-" + level : "");
        if (!WriteSeed(corpus, name, levelFile ? given.parent_path().string() : argv[i], levelFile ? level : std::string()))
            return 1;
        ++count;
    }
    fs::remove_all(work);
    std::printf("%d seed folders\n", count);
    return 0;
}
