// Fuzz target for the player on a whole data folder: the input is a packed folder (mainData, the
// levels, the shared-assets files and their streamed data, the built-in resources and the files
// of "Raw", DataFolderArchive.h), unpacked into a scratch folder; the mutator changes one file of
// it at a time, in place, and leaves the others as they are. Each run starts the engine on it as
// the player does without the script runtime (global managers, first level through the loading
// thread), runs a few frames of the player loop on a stepped clock, loads the second level, runs
// a few more and shuts down. The player's native classes are all registered and the frames are
// drawn on a headless OpenGL ES device, so the meshes, textures, materials, shaders, cameras,
// lights, renderers, particles and physics of an input are loaded, drawn and stepped.
// ORBEL_FUZZ_VERBOSE=1 lets the engine's console output through; ORBEL_FUZZ_REACH=FILE writes
// there, at exit, each class of object the runs had loaded (with either level in) and how many
// runs had one.
#include "DataFolderArchive.h"
#include "Audio/AudioKit.h"
#include "TestSupport/HeadlessDevice.h"
#include "TestSupport/TempFolder.h"
#include "RegisterNativeEngineClasses.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/Object.h"
#include "Player/LevelLoading.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerStartup.h"
#include "Player/PreloadManager.h"
#include "Scene/TimeManager.h"
#include "Serialization/Persistent/PersistentManager.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

// The player's classes without the script host: the script runtime starts once per process and
// is not run here, so script components load as unknown classes.
void RegisterAllClasses()
{
    RegisterNativeEngineClasses();
    RegisterEngineModuleClasses();
}

namespace
{
const int kFrames = 3;
const int kScreenWidth = 480, kScreenHeight = 320;
double gNow = 0;
double SteppedClock() { return gNow; }
// The mix follows the same stepped clock, as in the headless player: each run mixes just its
// frames' sound, however long the machine takes over them.
uint64_t SteppedAudioClock(void*) { return uint64_t(gNow * 1e9); }

// The scratch folder holds the application's "Data" folder, with the built-in resources in it.
std::string gScratch;
std::string gDataFolder;
// What the last input left in the data folder, by name: a file whose bytes did not change is
// not written again.
std::map<std::string, std::vector<uint8_t>> gWritten;

void RemoveScratchFolder()
{
    std::error_code error;
    std::filesystem::remove_all(gScratch, error);
}

// The input's files into the data folder; the files of the last input it lacks go.
bool UnpackInput(const uint8_t* data, size_t size)
{
    const std::vector<DataFolderArchiveEntry> entries = ReadDataFolderArchive(data, size);
    for (auto it = gWritten.begin(); it != gWritten.end();)
    {
        const bool kept = std::any_of(entries.begin(), entries.end(), [&](const DataFolderArchiveEntry& e) { return e.name == it->first; });
        if (kept)
        {
            ++it;
            continue;
        }
        std::remove((gDataFolder + "/" + it->first).c_str());
        it = gWritten.erase(it);
    }
    for (const DataFolderArchiveEntry& entry : entries)
    {
        std::vector<uint8_t>& written = gWritten[entry.name];
        if (written.size() == entry.size && std::memcmp(written.data(), data + entry.offset, entry.size) == 0 &&
            !written.empty())
            continue;
        FILE* file = std::fopen((gDataFolder + "/" + entry.name).c_str(), "wb");
        const bool ok = file != nullptr && std::fwrite(data + entry.offset, 1, entry.size, file) == entry.size;
        if (file != nullptr)
            std::fclose(file);
        if (!ok)
        {
            gWritten.erase(entry.name);
            return false;
        }
        written.assign(data + entry.offset, data + entry.offset + entry.size);
    }
    return gWritten.count("mainData") != 0;
}

// ORBEL_FUZZ_REACH: the classes of the objects loaded, with the number of runs that had them.
std::map<std::string, int> gReachedClasses;
const char* gReachFile = nullptr;

// The classes of the objects alive now join the run's set: it is taken with each level in, as
// loading the second level destroys the first one's scene.
void NoteLiveClasses(std::set<std::string>& seen)
{
    std::vector<Object*> objects;
    Object::CollectDerivedObjects(0, objects, false);
    for (Object* object : objects)
        seen.insert(Object::GetClassName(object));
}

void NoteReachedClasses(const std::set<std::string>& seen)
{
    for (const std::string& name : seen)
        ++gReachedClasses[name];
}

void WriteReachedClasses()
{
    FILE* file = std::fopen(gReachFile, "w");
    if (file == nullptr)
        return;
    for (const auto& [name, runs] : gReachedClasses)
        std::fprintf(file, "%s %d\n", name.c_str(), runs);
    std::fclose(file);
}

std::string MakeScratchFolder()
{
    std::string name = TemporaryRoot() + "/orbel-fuzz-XXXXXX";
    const char* folder = mkdtemp(name.data());
    std::error_code error;
    if (folder == nullptr || !std::filesystem::create_directories(std::string(folder) + "/Data/Raw", error))
    {
        std::fprintf(stderr, "DataFolderFuzzer: cannot make a scratch folder %s\n", name.c_str());
        std::abort();
    }
    gScratch = folder;
    gDataFolder = gScratch + "/Data";
    std::atexit(RemoveScratchFolder);
    gReachFile = std::getenv("ORBEL_FUZZ_REACH");
    if (gReachFile != nullptr)
        std::atexit(WriteReachedClasses);
    // The driver keeps the programs it compiled in a cache of the scratch folder: each run's
    // engine builds its shaders' programs anew, and compiling the same source again, the largest
    // cost of a run without it, becomes a look-up. The device stops at exit before the folder
    // goes, which also lets the cache's writer thread finish before the leak check.
    setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
    setenv("MESA_SHADER_CACHE_DIR", (gScratch + "/shader-cache").c_str(), 1);
    // One device for the whole process, as a player has: the runs' engines come and go on it.
    if (!StartHeadlessDevice(kScreenWidth, kScreenHeight))
    {
        std::fprintf(stderr, "DataFolderFuzzer: no headless OpenGL ES device\n");
        std::abort();
    }
    std::atexit(StopHeadlessDevice);
    if (std::getenv("ORBEL_FUZZ_VERBOSE") == nullptr)
        SetConsoleHook([](int, const char*, va_list) { return 0; });
    SetTimeSinceStartupSource(&SteppedClock);
    AudioKit::SetDefaultClock(&SteppedAudioClock, nullptr);
    return folder;
}

void ShortSleep(double) { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

void RunFrames(int count)
{
    for (int frame = 0; frame < count; ++frame)
    {
        gNow += 1.0 / 30.0;
        PlayerLoop(false, true, nullptr);
    }
}

void RunPlayer()
{
    gNow = 0;
    InitObjectRuntime();
    if (PlayerInitEngineNoGraphics(gDataFolder, gScratch) && PlayerInitEngineGraphics())
    {
        // Short polls while the loading thread works, none once a level is in.
        GetPersistentManager().SetIntegrationPollInterval(0.0002);
        GetPreloadManager().SetSleepFunction(&ShortSleep);
        LoadFirstLevelAtStartup();
        GetPreloadManager().SetSleepFunction([](double) {});
        RunFrames(kFrames);
        std::set<std::string> seen;
        if (gReachFile != nullptr)
            NoteLiveClasses(seen);
        // The second level comes from "level0" with "sharedassets1.assets".
        GetPreloadManager().SetSleepFunction(&ShortSleep);
        LoadLevelAndWait("", 1, false);
        GetPreloadManager().SetSleepFunction([](double) {});
        RunFrames(kFrames);
        if (gReachFile != nullptr)
        {
            NoteLiveClasses(seen);
            NoteReachedClasses(seen);
        }
    }
    if (GetPersistentManagerPtr() != nullptr)
        PlayerShutdown(true, true);
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
    GetPlayerState() = PlayerState();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = MakeScratchFolder();
    if (UnpackInput(data, size))
        RunPlayer();
    return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// One file of the input changes, in place, by libFuzzer's own mutations: the files before it
// stay where they are, those after it move with its new length. An input that holds no file is
// mutated whole.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    const std::vector<DataFolderArchiveEntry> entries = ReadDataFolderArchive(data, size);
    if (entries.empty())
        return LLVMFuzzerMutate(data, size, maxSize);
    std::minstd_rand random(seed);
    const DataFolderArchiveEntry& entry = entries[random() % entries.size()];
    const size_t end = entry.offset + entry.size;
    const std::vector<uint8_t> after(data + end, data + size);
    const size_t room = maxSize - (size - entry.size);
    // An empty file grows from one byte, as libFuzzer mutates no empty input.
    size_t length = entry.size;
    if (length == 0 && room > 0)
        data[entry.offset] = 0, length = 1;
    length = length == 0 ? 0 : LLVMFuzzerMutate(data + entry.offset, length, room);
    for (int i = 0; i < 4; ++i)
        data[entry.sizeOffset + size_t(i)] = uint8_t(length >> (8 * i));
    // The last file has nothing after it (and an empty vector may hold no buffer at all).
    if (!after.empty())
        std::memmove(data + entry.offset + length, after.data(), after.size());
    return entry.offset + length + after.size();
}

// The cross-over of two inputs: the first with one file of the second in place of its own (or
// added, when it has none of that name).
extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* data1, size_t size1, const uint8_t* data2, size_t size2, uint8_t* out,
                                            size_t maxOutSize, unsigned int seed)
{
    const std::vector<DataFolderArchiveEntry> first = ReadDataFolderArchive(data1, size1);
    const std::vector<DataFolderArchiveEntry> second = ReadDataFolderArchive(data2, size2);
    if (first.empty() || second.empty())
        return 0;
    std::minstd_rand random(seed);
    const DataFolderArchiveEntry& taken = second[random() % second.size()];
    std::vector<uint8_t> result;
    bool replaced = false;
    for (const DataFolderArchiveEntry& entry : first)
    {
        const bool swap = entry.name == taken.name;
        const DataFolderArchiveEntry& from = swap ? taken : entry;
        const uint8_t* bytes = swap ? data2 : data1;
        AppendDataFolderArchiveEntry(result, from.name, std::vector<uint8_t>(bytes + from.offset, bytes + from.offset + from.size));
        replaced = replaced || swap;
    }
    if (!replaced)
        AppendDataFolderArchiveEntry(result, taken.name, std::vector<uint8_t>(data2 + taken.offset, data2 + taken.offset + taken.size));
    if (result.size() > maxOutSize)
        return 0;
    std::memcpy(out, result.data(), result.size());
    return result.size();
}
