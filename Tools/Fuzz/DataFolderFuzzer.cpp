// Fuzz target for the player on a whole data folder: the input is a packed folder (mainData, the
// levels, the shared-assets files and their streamed data, the built-in resources and the files
// of "Raw", DataFolderArchive.h), unpacked into a scratch folder; the mutator changes one file of
// it at a time, in place, and leaves the others as they are. The engine (the player's own class
// list, the script host's and networking classes among them) and the script runtime, with the
// build's script assemblies, start once per process, as in a player. Each input then loads as the
// player loads a folder (the early and the global managers of mainData, the built-in resources,
// the first level through the loading thread), runs a few frames of the player loop on a stepped
// clock, loads the second level, runs a few more, and is unloaded again: its objects, its managers,
// the built-in resources and the persistent manager with every file it had open, so the next
// input starts on a clean engine. The frames are drawn on a headless OpenGL ES device, so the
// meshes, textures, materials, shaders, cameras, lights, renderers, particles, physics and the
// script components of an input are loaded, drawn, stepped and run.
// ORBEL_FUZZ_VERBOSE=1 lets the engine's console output through; ORBEL_FUZZ_REACH=FILE writes
// there, at exit, each class of object the runs had loaded (with either level in) and how many
// runs had one.
#include "DataFolderArchive.h"
#include "Audio/AudioKit.h"
#include "TestSupport/HeadlessDevice.h"
#include "TestSupport/TempFolder.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Mono/MonoRuntime.h"
#include "Mono/ScriptingExceptions.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/Object.h"
#include "Player/LevelLoading.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerStartup.h"
#include "Player/PreloadManager.h"
#include "Player/UnusedAssetCollection.h"
#include "Scene/TimeManager.h"
#include "Serialization/Persistent/GlobalManagerLoading.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Shaders/Shader.h"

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

void StartScriptHost();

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
    // The software rasteriser still generates code for each new combination of program and
    // render state at its first draw, and an input brings new ones: it was most of an input's
    // first frame. Unoptimised, that code is generated in about half the time and draws the same
    // few frames at this size no slower to speak of; the engine's own code runs as before.
    setenv("GALLIVM_PERF", "nopt", 0);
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
    StartScriptHost();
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

bool gEngineStarted = false;
bool gGraphicsStarted = false;

// The script runtime with the build's script assemblies (the input's folder holds no "Managed"):
// the input's script manager loads the assemblies it names from there. The loading thread joins
// the runtime, so the behaviours it reads keep their stored fields, and level loads end with a
// collection of the script heap and of the assets nothing refers to, as in the player.
void StartScriptHost()
{
    const std::string managed = std::string(ORBEL_FUZZ_SCRIPT_FOLDER) + "/Managed";
    if (!InitializeMonoRuntime({managed}, managed))
    {
        std::fprintf(stderr, "DataFolderFuzzer: the script runtime does not start on %s\n", managed.c_str());
        std::abort();
    }
    SetScriptingBaseFolder(gDataFolder);
    SetPreloadThreadScriptingHooks(&AttachThreadToScriptRuntime, &DetachThreadFromScriptRuntime);
    SetLevelLoadStep(kLevelLoadCollectScriptHeap, &CollectScriptHeap);
    InstallUnusedAssetCollector();
}

// The input's folder opens as the player opens its data folder; the engine starts with the first
// input. False when the early managers do not load.
bool OpenInput()
{
    CreatePersistentManager();
    SetDataFolder(gDataFolder);
    SetBaseFolder(gDataFolder);
    RegisterBuiltinResourceFiles(gScratch);
    if (!gEngineStarted)
    {
        InitObjectRuntime();
        InitializeEngine();
        gEngineStarted = true;
    }
    if (!PreloadEarlyGlobalManagers("mainData").empty())
        return false;
    // The graphics start once; each later input's built-in resources are its own file, so their
    // table and what the graphics start takes from them (the error shader, the sprites' default
    // material) are filled again.
    if (!gGraphicsStarted)
    {
        InitializeEngineGraphics();
        gGraphicsStarted = true;
    }
    else
    {
        FillBuiltinResources();
        InvokeGlobalCallbacks(kGlobalCallbackGraphicsReady);
    }
    return PlayerLoadGlobalManagers("mainData").empty();
}

// Everything the input loaded goes: the scripts hear the quit and the network managers close as
// at a player's quit, the loading thread stops, then the scene and asset objects, the managers,
// the error shader and the built-in resources' table (both of the input's file), and the
// persistent manager with its open files and mappings, whose files change with the next input.
void CloseInput()
{
    PlayerRequestQuit(true);
    DeletePreloadManager();
    DestroyAllObjects();
    Shader::DeleteErrorRuntimeShader();
    GetBuiltinResources().Clear();
    PlayerShutdown(false, true);
    GetPlayerState() = PlayerState();
    // What an input leaves behind would run with the next one: it is a finding of its own.
    const int left = Object::FindAllDerivedObjects(0, nullptr, false);
    if (left != 0)
    {
        std::fprintf(stderr, "DataFolderFuzzer: %d objects outlived their input's unload\n", left);
        std::abort();
    }
}

void RunPlayer()
{
    gNow = 0;
    if (OpenInput())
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
    CloseInput();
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
