/*
 * Takes the player from an empty process to a loaded first level and back down again, and handles
 * pausing and quitting in between. The two init stages bring up the file layer, the class
 * callbacks and the managers, then the job scheduler and the global managers; shutdown undoes this
 * in roughly the reverse order. A failing stage leaves its message in one shared string, and
 * gGraphicsInitDone and gQuitGranted keep start-up and quit work from running twice. The pause
 * state itself lives in PlayerState, where the shutdown also writes it directly.
 */
#include "Player/PlayerStartup.h"

#include "Player/PlayerLoop.h"
#include "Player/LevelLoading.h"
#include "Player/PlayerLoopManagers.h"
#include "Player/PreloadManager.h"
#include "Player/SceneUtilities.h"

#include "Foundation/BuildInfo.h"
#include "Foundation/Files/DataFolders.h"
#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Threads/CurrentThread.h"
#include "Foundation/Threads/JobScheduler.h"
#include "Foundation/Utilities/Word.h"
#include "IMGUI/GUIManager.h"
#include "Input/InputManager.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerSettings.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObject.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Serialization/Persistent/GlobalManagerLoading.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "Serialization/Resources/BuiltinResources.h"

#include <cstdarg>
#include <vector>

namespace
{
const char kMainDataName[] = "mainData";

bool gGraphicsInitDone = false;
int gTargetFrameRate = -1;
TargetFrameRateListener gTargetFrameRateListener = nullptr;
ScriptRuntimeCleanup gScriptRuntimeCleanup = nullptr;
HardwareStatisticsHook gSendHardwareStatistics = nullptr;
HardwareStatisticsHook gReleaseHardwareStatistics = nullptr;

std::string gStartupFailureLine;

// A failing stage prints its one line to the console, keeps it for the app shell and answers false.
bool StageFailed(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool StageFailed(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    gStartupFailureLine = FormatStringV(format, arguments);
    va_end(arguments);
    // The finished line goes through %s because a path or error text inside it may contain a
    // percent sign, which would otherwise be read as a format again.
    ConsolePrintf("%s", gStartupFailureLine.c_str());
    return false;
}

// Each pass looks the live objects up again, so what an earlier deletion took is skipped.
template<class Choose, class Act>
void ForEachLiveObject(int classID, Choose choose, Act act)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(classID, &ids, false);
    for (int id : ids)
    {
        Object* object = FindObjectByInstanceID(id);
        if (object != nullptr && choose(*object))
            act(*object);
    }
}
}

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder)
{
    // Checked before the persistent manager is created, so this failure leaves nothing to clean
    // up.
    if (!FileExistsAtPath(JoinPath(dataFolder, kMainDataName)))
    {
        return StageFailed("No mainData file was found, quitting player!\n");
    }
    CreatePersistentManager();
    SetDataFolder(dataFolder);
    SetBaseFolder(dataFolder);
    RegisterBuiltinResourceFiles(applicationFolder);
    if (!InitializeEngine())
    {
        return StageFailed("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
    }
    const std::string error = PreloadEarlyGlobalManagers(kMainDataName);
    if (!error.empty())
    {
        return StageFailed("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
    }
    return true;
}

void RegisterBuiltinResourceFiles(const std::string& applicationFolder)
{
    PersistentManager& persistent = GetPersistentManager();
    persistent.SetPathRemap("library/orbel default resources", JoinPath(applicationFolder, "Data/orbel default resources"));
    // The remap table compares paths without regard to case.
    const std::string extra = "Resources/orbel_builtin_extra";
    // The path is mapped to itself: as the lookup ignores case, a request in other casing ends up
    // with this one spelling.
    persistent.SetPathRemap(extra, extra);
}

bool InitializeEngine()
{
    // RegisterAllClasses fills the registry whose callbacks the later Run calls go through, so it
    // has to precede them.
    SetCurrentThreadAsMainThread();
    RegisterAllClasses();
    RunClassRegistrations();
    CreateMessageHandler();
    InitManagerContext();
    RunClassInitCallbacks();
    // Comes after the init callbacks and fills only empty slots, so a time or delayed-call
    // implementation that a callback has installed is kept.
    InstallContextManagersInPlayerLoop();
    GUIManager::Create();
    return true;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        return StageFailed("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
    }
    if (gSendHardwareStatistics != nullptr)
        gSendHardwareStatistics();
    const std::string error = PlayerLoadGlobalManagers(kMainDataName);
    if (!error.empty())
    {
        return StageFailed("PlayerInitEngineGraphics: %s\n", error.c_str());
    }
    return true;
}

bool InitializeEngineGraphics()
{
    // CleanupEngine clears this flag and destroys the job scheduler only when it is set, which
    // keeps the scheduler's creation and destruction paired.
    if (gGraphicsInitDone)
        return true;
    ConsolePrintf("Initialize engine version: %s\n", GetFullEngineVersionString());
    CreateJobScheduler();
    RunClassPostInitCallbacks();
    BuildMessageTable();
    // The built-in error shader loads from the graphics-ready callbacks below.
    FillBuiltinResources();
    // Set before the callbacks run, so one that calls back into this function returns at once
    // instead of creating a second job scheduler.
    gGraphicsInitDone = true;
    InvokeGlobalCallbacks(kGlobalCallbackGraphicsReady);
    return true;
}

void LoadFirstLevelAtStartup()
{
    ResetLoadedLevelState(0);
    PostLoadAwakeQueue emptyQueue(kMemTempAlloc);
    AssignLoadedLevelManagers(emptyQueue);
    PreloadLevelOperation* first = CreateLevelLoadOperation(kMainDataName, "sharedassets0.assets", 0, kLoadFirstLevel, true);
    GetPreloadManager().WaitForAllOperations();
    // The creator's reference is held until the wait is over; the preload manager drops its own
    // separately in ProcessFinished.
    first->Release();
    if (ITimeManagerLoop* time = GetTimeManagerLoop())
        time->ResetTime();
}

namespace
{
// A quit granted (before the shut-down, when the app shell reports on the run first) is not asked
// for again by the shut-down: the scripts hear OnApplicationQuit once.
bool gQuitGranted = false;
}

// Answers true at once when there are no player settings or the quit was already granted.
// Otherwise the scripts are asked first, and the steps that cannot be taken back follow only when
// the answer is settled.
bool PlayerRequestQuit(bool force)
{
    if (GetPlayerSettingsPtr() == nullptr || gQuitGranted)
        return true;
    InputManager* input = GetInputManagerPtr();
    // Raised before the broadcast so that a script can cancel by clearing it. If one does, force
    // false returns false here with the preload manager still running, while force true carries on
    // regardless. Without an input manager there is no flag to clear, so the quit goes ahead.
    if (input != nullptr)
        input->quitting = true;
    MessageData noArgument;
    BroadcastMessageToAllGameObjects(kOnApplicationQuit, noArgument);
    if (!force && input != nullptr && !input->quitting)
        return false;
    for (int index : {int(kNetworkManagerIndex), int(kMasterServerInterfaceIndex)})
        if (Object* manager = GetManagerPtrByContextIndex(index))
            static_cast<GameManager*>(manager)->OnQuit();
    if (IPlayerLoopDevice* device = GetPlayerLoopDevice())
        device->SetPointerInsideScreen(false);
    // When this returns, the loading thread has ended and the operations it never started have
    // been completed as unsuccessful.
    StopPreloadManager();
    gQuitGranted = true;
    return true;
}

bool PlayerShutdown(bool cleanupEngine, bool force)
{
    // A cancelled quit returns the player to the state it had, a plain pause included.
    const int stateBefore = GetPlayerState().pauseState;
    // Written directly rather than through PlayerSetPauseState, so scripts get no
    // OnApplicationPause and the clock is not told of a pause.
    GetPlayerState().pauseState = kPlayerPausedForBackground;
    if (!PlayerRequestQuit(force))
    {
        GetPlayerState().pauseState = stateBefore;
        return false;
    }
    // Deletion also stops the loading thread, which matters when PlayerRequestQuit returned early
    // without player settings. The thread has to be gone before CleanupEngine destroys the objects
    // it could be loading.
    DeletePreloadManager();
    if (gReleaseHardwareStatistics != nullptr)
        gReleaseHardwareStatistics();
    if (IPlayerPrefs* prefs = GetPlayerPrefsInterface())
        prefs->Sync();
    if (cleanupEngine)
    {
        CleanupEngine();
        if (gScriptRuntimeCleanup != nullptr)
            gScriptRuntimeCleanup();
    }
    // Runs after CleanupEngine, because DestroyAllObjects still uses the persistent manager to
    // forget the managers' file mappings.
    CleanupPersistentManager();
    gQuitGranted = false;
    return true;
}

void CleanupEngine()
{
    if (IPlayerLoopDevice* device = GetPlayerLoopDevice())
        device->FinishRendering();
    // Objects go while the message handler, the job scheduler and the classes' own state are still
    // up, since the code that destroys them may use these.
    DestroyAllObjects();
    GUIManager::Destroy();
    RemoveContextManagersFromPlayerLoop();
    RunClassCleanupCallbacks();
    DestroyMessageHandler();
    if (gGraphicsInitDone)
        DestroyJobScheduler();
    gGraphicsInitDone = false;
}

// Deletes in widening passes: game objects that came from no file, then the other objects, then
// the managers, then whatever remains. In the first two groups the objects with the don't-save
// flag outlast the ordinary ones. Persistent game objects are passed over at first and go with the
// other objects.
void DestroyAllObjects()
{
    auto destroyGameObject = [](Object& object) { DestroyGameObjectAndComponents(static_cast<GameObject&>(object)); };
    ForEachLiveObject(
        GameObject::kClassID, [](Object& o) { return !o.IsPersistent() && !HasDontSaveFlag(o); }, destroyGameObject);
    ForEachLiveObject(GameObject::kClassID, [](Object& o) { return !o.IsPersistent(); }, destroyGameObject);

    // The object table is not held across the deletions: a load and each deletion take the
    // persistent manager's lock and then the table's, so holding the table while a deletion
    // forgets its object's file mapping takes them the other way round and could deadlock with a
    // load on the loading thread. The managers leave their mapping first, kept in their files.
    if (PersistentManager* persistent = GetPersistentManagerPtr())
        for (int index = kManagerCount - 1; index >= 1; --index)
            if (Object* manager = GetManagerPtrByContextIndex(index))
                persistent->ForgetObjectFileMapping(manager->GetInstanceID(), false);

    auto deleteNow = [](Object& object) { DeleteObjectNow(&object); };
    auto isManager = [](const Object& o) { return o.IsDerivedFrom(GameManager::kClassID); };
    ForEachLiveObject(0, [&](Object& o) { return !isManager(o) && !HasDontSaveFlag(o); }, deleteNow);
    ForEachLiveObject(0, [&](Object& o) { return !isManager(o); }, deleteNow);
    // Managers go from the highest slot down to slot 1, after the objects that may still call
    // them.
    for (int index = kManagerCount - 1; index >= 1; --index)
    {
        Object* manager = GetManagerPtrByContextIndex(index);
        if (manager == nullptr)
            continue;
        DeleteObjectNow(manager);
        // Emptied straight away, so that the deletions that follow find null in this slot and not
        // a freed manager.
        SetManagerInContext(index, nullptr);
    }
    // Picks up managers that were in none of the slots visited above and objects created while the
    // earlier passes ran.
    ForEachLiveObject(0, [](Object&) { return true; }, deleteNow);
}

// Moves between the three states and tells the scripts only about the background pause and the
// return to running. For example, 0 to 1 is silent, 0 to 2 broadcasts true, and 1 or 2 to 0
// broadcasts false. A request for 1 while in 2 is ignored, so a plain pause cannot weaken a
// background pause.
void PlayerSetPauseState(int state)
{
    int& pauseState = GetPlayerState().pauseState;
    if (state == pauseState || (pauseState == kPlayerPausedForBackground && state == kPlayerPaused))
        return;
    // Until the build settings are loaded, requests are dropped and the state stays as it was.
    if (GetManagerPtrByContextIndex(kBuildSettingsIndex) == nullptr)
        return;
    // Done for each accepted change, resuming included, so that the clock uses its first-frame
    // delta and not the length of the pause.
    if (ITimeManagerLoop* time = GetTimeManagerLoop())
        time->DidPause();
    if (state == kPlayerPausedForBackground)
    {
        if (IPlayerLoopDevice* device = GetPlayerLoopDevice())
            device->SetPointerInsideScreen(false);
        pauseState = state;
    }
    else if (state != kPlayerRunning)
    {
        pauseState = state;
        return;
    }
    else
        pauseState = kPlayerRunning;
    MessageData paused = MessageData::Bool(state == kPlayerPausedForBackground);
    BroadcastMessageToAllGameObjects(kOnApplicationPause, paused);
}

int PlayerGetPauseState()
{
    return GetPlayerState().pauseState;
}

bool PlayerGetRunInBackground()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->runInBackground;
}

void PlayerSetRunInBackground(bool value)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || settings->runInBackground == value)
        return;
    settings->runInBackground = value;
    // Turning the setting on also resumes a player in either pause state; turning it off leaves
    // the state alone.
    if (value)
        PlayerSetPauseState(kPlayerRunning);
}

int GetTargetFrameRate()
{
    return gTargetFrameRate;
}

void SetTargetFrameRate(int value)
{
    gTargetFrameRate = value;
    if (gTargetFrameRateListener != nullptr)
        gTargetFrameRateListener(value);
}

void SetTargetFrameRateListener(TargetFrameRateListener listener)
{
    // The listener is not called with the present value; one installed late has to read
    // GetTargetFrameRate itself.
    gTargetFrameRateListener = listener;
}

void SetScriptRuntimeCleanup(ScriptRuntimeCleanup cleanup)
{
    gScriptRuntimeCleanup = cleanup;
}

void SetHardwareStatisticsHooks(HardwareStatisticsHook send, HardwareStatisticsHook release)
{
    gSendHardwareStatistics = send;
    gReleaseHardwareStatistics = release;
}

const std::string& GetStartupFailureLine()
{
    // A later success does not clear the line, so it says that some stage failed, not that the
    // last one did.
    return gStartupFailureLine;
}
