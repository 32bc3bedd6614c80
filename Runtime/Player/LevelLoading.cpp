/*
 * Turns a level name or index into file paths, reads those files on the loading thread, then
 * replaces or extends the scene on the main thread. Resolving fills the two paths, the operation
 * goes to the preload manager's queue, Perform collects the level's objects in the operation's
 * awake queue, and IntegrateMainThread registers and awakes them. An operation with an empty level
 * path only reads assets and ends in Perform. The loaded level, the pending streamed name and the
 * kept objects live in PlayerState, so they outlast any single operation; hooks and step functions
 * let other modules join in.
 */
#include "Player/LevelLoading.h"

#include "Player/PlayerLoop.h"
#include "Player/PreloadData.h"
#include "Player/PreloadManager.h"
#include "Player/SceneUtilities.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Ticks.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PPtr.h"
#include "ObjectModel/QualitySettings.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObject.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Serialization/Copy/CopySerializedState.h"
#include "Serialization/Persistent/GlobalManagerLoading.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Resources/ResourceManager.h"
#include "Serialization/SerializedFile/SerializedFile.h"

#include <atomic>
#include <set>

namespace
{
const int kLightmapSettingsClassID = 157;
// Delayed calls that wait for the end of a level load.
const int kDelayedAfterLevelLoad = 16;
// Share of the progress given to reading. With m_Reads at 0.5 the operation reports 0.45; the last
// tenth is left for the main thread's part.
const float kReadsEndAt = 0.9f;

// An empty path counts as a missing file. ResolveLevelToLoad relies on this when there are no
// build settings and the path stayed empty.
bool LevelFileExists(const std::string& path)
{
    return !path.empty() && FileExistsAtPath(JoinPath(GetDataFolder(), path));
}

// The kept objects of the loaded-level state and everything they reach; IDs whose objects
// are gone leave the list (the last entry moves into the hole).
std::set<int> CollectKeptObjects()
{
    std::set<int> keep;
    std::vector<int>& kept = GetPlayerState().keptObjects;
    for (size_t i = 0; i < kept.size();)
    {
        Object* object = FindObjectByInstanceID(kept[i]);
        if (object == nullptr)
        {
            // The index stays where it is after the move, because the entry moved in has not been
            // looked at yet. With 5, 7, 9 and object 5 gone the list becomes 9, 7 and 9 is tested
            // next.
            kept[i] = kept.back();
            kept.pop_back();
            continue;
        }
        // One set gathers the results for the whole list, so an object reached from two kept
        // objects, or kept twice, appears once.
        CollectLiveReferencedObjects(*object, keep);
        ++i;
    }
    return keep;
}

void ApplyCurrentQualityLevel()
{
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplySettings(-1, true);
}

// Streamed levels stay registered; a level from the data folder is read whole and closed.
void LoadLevelFile(const std::string& levelPath, PostLoadAwakeQueue& queue)
{
    PersistentManager& persistent = GetPersistentManager();
    // Perform has already put the level's objects into the queue by now, so the file is closed
    // before they awake.
    if (!persistent.IsStreamRegisteredExternally(levelPath))
        persistent.CloseFileOfPath(levelPath);
    queue.AwakeAll(kDidLoadThreaded);
}

// Zero-filled, so a step whose module never registered stays null and RunLevelLoadStep skips it.
LevelLoadStepFunction gLevelLoadSteps[kLevelLoadStepCount] = {};

void RunLevelLoadStep(LevelLoadStep step)
{
    if (gLevelLoadSteps[step])
        gLevelLoadSteps[step]();
}

// The physics manager pushes its settings into the physics scene again.
void ReapplyPhysicsSettings()
{
    if (Object* physics = GetManagerPtrByContextIndex(kPhysicsManagerIndex))
        physics->OnLoadedOrCreated(0);
}

// Runs after the new objects are awake, so the unused-asset collection sees what the new level
// refers to. The module steps follow in the order of their enum, then the calls that waited for
// the load, and the quality settings last.
void CleanupAfterLevelLoad()
{
    RunUnusedAssetCollection();
    RunLevelLoadStep(kLevelLoadClearTextMeshCache);
    RunLevelLoadStep(kLevelLoadReleaseRenderTextures);
    RunLevelLoadStep(kLevelLoadResetDeviceState);
    RunLevelLoadStep(kLevelLoadCollectScriptHeap);
    RunLevelLoadStep(kLevelLoadUpdateParticles);
    RunLevelLoadStep(kLevelLoadUpdateRenderers);
    ReapplyPhysicsSettings();
    RunDelayedCalls(kDelayedAfterLevelLoad);
    ApplyCurrentQualityLevel();
}

// The order matters: objects must be in the instance ID map before anything looks them up by ID,
// and the level managers are assigned before the awake so that waking objects meet the new level's
// managers.
void FinishLevelLoad(const std::string& levelPath, PostLoadAwakeQueue& queue)
{
    queue.RegisterAllInInstanceIDMap();
    AssignLoadedLevelManagers(queue);
    LoadLevelFile(levelPath, queue);
    CleanupAfterLevelLoad();
}

LevelReplaceHook gLevelReplaceHook = nullptr;
LevelLoadedHook gLevelLoadedHook = nullptr;

// A level of the build settings by its name there, a streamed level ("BuildPlayer-<name>") by its own.
std::string LevelNameOf(int levelIndex, const std::string& levelPath)
{
    // The array size counts the terminating zero, hence the minus one: 13 bytes, 12 characters to
    // strip, so "BuildPlayer-Cave" gives "Cave". Searching backwards from position 0 can only
    // match at the start, which makes it a prefix test.
    const char kStreamedPrefix[] = "BuildPlayer-";
    if (levelIndex < 0 && levelPath.rfind(kStreamedPrefix, 0) == 0)
        return levelPath.substr(sizeof(kStreamedPrefix) - 1);
    BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr ? settings->GetLevelName(levelIndex) : std::string();
}

// Protects the kept objects, destroys the old world, records the new level and only then awakes
// the new objects. Because the state is written before the awake, code that runs during it and
// asks for the loaded level gets the new one.
void LoadLevelReplacingScene(int levelIndex, const std::string& levelPath, PostLoadAwakeQueue& queue)
{
    if (gLevelReplaceHook)
        gLevelReplaceHook();
    // Kept objects carry the don't-save flag through the destruction; objects that had it
    // already keep it afterwards. Only the object's own flags change, not its components'.
    std::vector<Object*> marked;
    // Only objects without the flag are noted. Noting the others too would strip a flag they had
    // before the load when the marks are removed below.
    for (int id : CollectKeptObjects())
        if (Object* object = FindObjectByInstanceID(id))
            if (!HasDontSaveFlag(*object))
                marked.push_back(object);
    // The call names Object's own version, which bypasses overrides in derived classes.
    for (Object* object : marked)
        object->Object::SetHideFlags(object->GetHideFlags() | kHideDontSave);
    if (IVideoTextures* video = GetVideoTexturesInterface())
        video->PauseVideoTextures();
    // DestroyWorld passes over game objects with the don't-save flag, which is why the marks must
    // be set before it. They are lifted straight afterwards, so at the next load the kept list
    // decides again and not a leftover flag.
    DestroyWorld();
    for (Object* object : marked)
        object->Object::SetHideFlags(object->GetHideFlags() & ~kHideDontSave);

    PlayerState& state = GetPlayerState();
    state.loadedLevel = levelIndex;
    state.loadedByName = false;
    // A negative index means a streamed level. It has no entry in the build settings, so the name
    // that ResolveLevelToLoad left pending becomes the loaded name, and GetLoadedLevelName answers
    // with it.
    if (levelIndex < 0)
    {
        state.loadedByName = true;
        state.loadedLevelName = state.pendingLevelName;
        state.pendingLevelName.clear();
    }
    FinishLevelLoad(levelPath, queue);
    // The index is sent as it is, so receivers get -1 for a streamed level.
    MessageData index = MessageData::Int(levelIndex);
    BroadcastMessageToAllGameObjects(kOnLevelWasLoaded, index);
    InvokeGlobalCallbacks(kGlobalCallbackLevelLoaded);
    if (TimeManager* time = GetTimeManagerPtr())
        time->DidFinishLoadingLevel();
}

// Nothing is destroyed and PlayerState is left alone: the loaded level's index and name stay those
// of the last replacing load. The cleanup steps and the level-loaded message are also left out. Of
// the level managers only the lightmap settings were read, and they are merged into the current
// ones.
void LoadLevelAdditive(const std::string& levelPath, PostLoadAwakeQueue& queue)
{
    queue.RegisterAllInInstanceIDMap();
    LoadLevelFile(levelPath, queue);
    MergeLoadedLightmapSettings(queue);
}

// Start-up variant: it drops the level managers but no game objects, sends no level-loaded message
// and runs none of the module steps. The loaded level's index is not touched here either.
void LoadFirstLevel(PostLoadAwakeQueue& queue)
{
    DestroyLevelManagers();
    queue.RegisterAllInInstanceIDMap();
    AssignLoadedLevelManagers(queue);
    LoadLevelFile("mainData", queue);
    ReapplyPhysicsSettings();
    RunDelayedCalls(kDelayedAfterLevelLoad);
    ApplyCurrentQualityLevel();
}

} // namespace

bool IsReadFromLevel(int classID, int loadMode)
{
    // A class ID without a record in the registry is refused first, so the derivation tests below
    // only see registered classes.
    if (Object::FindClassRecord(classID) == nullptr || IsDerivedFrom(classID, GlobalGameManager::kClassID))
        return false;
    // In an additive load the scene keeps its own level managers. Class 157 is the exception,
    // because LoadLevelAdditive merges it.
    if (IsDerivedFrom(classID, LevelGameManager::kClassID))
        return loadMode != kLoadLevelAdditive || classID == kLightmapSettingsClassID;
    return true;
}

// ---- PreloadLevelOperation

PreloadLevelOperation::PreloadLevelOperation(const std::string& levelPath, const std::string& sharedAssetsPath, int levelIndex,
                                             int loadMode, bool mustCompleteNextFrame)
    : m_LevelIndex(levelIndex), m_LevelPath(levelPath), m_SharedAssetsPath(sharedAssetsPath), m_LoadMode(loadMode),
      m_MustCompleteNextFrame(mustCompleteNextFrame), m_AwakeQueue(kMemManager)
{
}

// Takes the larger of the value set on the operation and the scaled read counter. While reading,
// the counter leads (0.5 read gives 0.45); once the operation is marked done, the set value of 1
// wins.
float PreloadLevelOperation::GetProgress()
{
    const float set = PreloadManagerOperation::GetProgress();
    const float read = kReadsEndAt * m_Reads.GetProgress();
    return set > read ? set : read;
}

// Runs on the loading thread. It finds out what must be read, fixes the total, reads the
// dependencies, and reads the level's own objects last. These are not awoken here but wait in
// m_AwakeQueue for IntegrateMainThread.
void PreloadLevelOperation::Perform()
{
    PersistentManager& persistent = GetPersistentManager();
    IProceduralTextureLoading* procedural = GetProceduralTextureLoading();
    if (procedural && !m_LevelPath.empty())
        procedural->BeginLevelLoad();
    // The shared assets' first object lists what the level needs before its own objects.
    std::vector<int>& preloadList = m_PreloadList;
    if (!m_SharedAssetsPath.empty() && LevelFileExists(m_SharedAssetsPath))
    {
        const int listID = persistent.InstanceIDFromPathAndLocalID(m_SharedAssetsPath, 1);
        Object* list = listID != 0 ? persistent.FindOrLoadObjectThreadSafe(listID) : nullptr;
        if (list && list->IsDerivedFrom(PreloadData::kClassID))
        {
            // The list from the file replaces whatever SetPreloadList supplied. If the first
            // object is missing or of another class, the supplied list stays.
            preloadList.clear();
            for (const PPtr<Object>& asset : static_cast<PreloadData*>(list)->m_Assets)
                preloadList.push_back(asset.GetInstanceID());
        }
    }
    // An asset load ends here. HasIntegrateMainThread answers false for an empty level path, so
    // the operation has to be marked done on this thread.
    if (m_LevelPath.empty())
    {
        m_Reads.AddTotal(int(preloadList.size()));
        persistent.LoadObjectsThreaded(preloadList.data(), int(preloadList.size()), &m_Reads);
        persistent.WaitForIntegration();
        MarkDone();
        return;
    }
    // The local IDs are gathered before anything is read so that the total is known in advance: 30
    // preload entries and 120 level objects make 150 reads. The lock covers the walk over the
    // file's object table.
    std::vector<int> localIDs;
    persistent.Lock();
    if (SerializedDataFile* file = persistent.OpenSerializedFile(persistent.PathToFileIndex(m_LevelPath)))
    {
        for (const SerializedObjectEntry& entry : file->GetObjects())
            if (IsReadFromLevel(entry.classID, m_LoadMode))
                localIDs.push_back(entry.localID);
    }
    else if (LevelFileExists(m_LevelPath))
    {
        // The file reader refuses a level file it cannot read (cut short, a header that does
        // not fit) without a word: the level then opens with none of its objects, which is said
        // here, naming the file.
        ErrorString(FormatString("Failed to read file '%s' because it is corrupted.", m_LevelPath.c_str()).c_str());
    }
    persistent.Unlock();
    m_Reads.AddTotal(int(preloadList.size() + localIDs.size()));
    persistent.LoadObjectsThreaded(preloadList.data(), int(preloadList.size()), &m_Reads);
    // Shared assets are file-backed: read as persistent objects and integrated as usual. Their
    // reads are not counted: the counter's total is fixed before the first read, so the progress
    // never falls back.
    if (!m_SharedAssetsPath.empty() && LevelFileExists(m_SharedAssetsPath))
        persistent.LoadFileCompletelyThreaded(m_SharedAssetsPath, nullptr, nullptr, -1, false, nullptr);
    // Waits for the preload list and shared assets to be integrated before the level's own
    // objects, which may refer to them, are read.
    persistent.WaitForIntegration();

    // The level's objects get a fresh block of IDs and belong to the scene, not to the file:
    // they are not persistent, so they activate and go with the next single load.
    persistent.Lock();
    if (!localIDs.empty())
        persistent.LoadFileCompletelyThreaded(m_LevelPath, localIDs.data(), nullptr, int(localIDs.size()), true, &m_Reads);
    // The lock is held from the read to this move, so no other holder of it can come between and
    // take the objects meant for this operation's queue.
    persistent.MoveThreadLoadedObjectsToQueue(m_AwakeQueue);
    persistent.Unlock();
    // The level ends only when the procedural materials it made are linked and generated.
    if (procedural)
        procedural->WaitForCurrentLoad(&m_Reads);
    // Lifts the progress to 0.9 even if there was nothing to count. The operation is not done yet;
    // IntegrateMainThread marks that.
    SetProgress(kReadsEndAt);
}

// Runs on the main thread after Perform and handles the three level modes; for another mode only
// the clean-up at the end runs.
void PreloadLevelOperation::IntegrateMainThread()
{
    switch (m_LoadMode)
    {
    case kLoadLevelSingle:
        LoadLevelReplacingScene(m_LevelIndex, m_LevelPath, m_AwakeQueue);
        // PlayerState already describes the new level here, so the name can be taken from it.
        if (gLevelLoadedHook)
            gLevelLoadedHook(GetLoadedLevelName(), false);
        break;
    case kLoadLevelAdditive:
        LoadLevelAdditive(m_LevelPath, m_AwakeQueue);
        // An additive load leaves PlayerState unchanged, so the name has to come from this
        // operation's own index and path.
        if (gLevelLoadedHook)
            gLevelLoadedHook(LevelNameOf(m_LevelIndex, m_LevelPath), true);
        break;
    case kLoadFirstLevel: LoadFirstLevel(m_AwakeQueue); break;
    default: break;
    }
    // Swapping with an empty vector gives the memory back, which clear() need not do. The caller
    // may hold on to the operation long after the load.
    std::vector<int>().swap(m_PreloadList);
    m_AwakeQueue.ClearAll();
    // Comes last, so whoever polls the operation sees it done only when the scene is complete and
    // the queue empty.
    MarkDone();
}

// ---- Asset loads

PreloadLevelOperation* CreateCompletedLoadOperation()
{
    // The mode has no effect here, since the operation is never queued and so never performed.
    PreloadLevelOperation* operation = ORBEL_NEW(PreloadLevelOperation, kMemManager)("", "", -1, kLoadLevelSingle, false);
    operation->MarkCompleted();
    return operation;
}

PreloadLevelOperation* CreateAssetLoadOperation(std::vector<int> ids, int loadMode)
{
    PreloadLevelOperation* operation = ORBEL_NEW(PreloadLevelOperation, kMemManager)("", "", -1, loadMode, false);
    // The list must be in place before queueing, because the loading thread may start on the
    // operation at once.
    operation->SetPreloadList(std::move(ids));
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

PreloadLevelOperation* CreateResourcesLoadOperation(const std::string& path)
{
    ResourceManager* resources = GetResourceManagerPtr();
    if (resources == nullptr)
        return CreateCompletedLoadOperation();
    const ResourceManager::Range range = path.empty() ? resources->GetAllEntries() : resources->GetPathRange(path);
    if (range.first == range.second)
        return CreateCompletedLoadOperation();
    // The set removes duplicates and sorts: entries that need 40 and 12, and 12 and 7, lead to one
    // list of 7, 12, 40.
    std::set<int> ids;
    for (auto entry = range.first; entry != range.second; ++entry)
        resources->CollectDependencies(entry->second.GetInstanceID(), ids);
    return CreateAssetLoadOperation(std::vector<int>(ids.begin(), ids.end()), kLoadResourcesAsset);
}

// ---- Resolution and state

bool IsStreamedLevelAvailable(const std::string& name)
{
    // The prefix must match the one in ResolveLevelToLoad and LevelNameOf; changing it in one
    // place breaks lookup or naming of streamed levels.
    PersistentManager* persistent = GetPersistentManagerPtr();
    return persistent != nullptr && persistent->IsStreamRegisteredExternally(FormatString("BuildPlayer-%s", name.c_str()));
}

// Streamed levels are tried first and win over a build-settings level of the same name, but only
// when the index is -1. "Cave" then gives "BuildPlayer-Cave" and "BuildPlayer-Cave.sharedAssets"
// with resolvedIndex still -1. Otherwise index 3 gives the file named in the build settings and
// "sharedassets3.assets". On failure the paths are empty and the index is -1.
bool ResolveLevelToLoad(const std::string& name, int index, std::string& levelPath, std::string& sharedAssetsPath, int& resolvedIndex)
{
    levelPath.clear();
    sharedAssetsPath.clear();
    resolvedIndex = -1;
    BuildSettings* settings = GetBuildSettingsPtr();
    if (index == -1)
    {
        if (IsStreamedLevelAvailable(name))
        {
            levelPath = FormatString("BuildPlayer-%s", name.c_str());
            sharedAssetsPath = FormatString("BuildPlayer-%s.sharedAssets", name.c_str());
            // Kept for LoadLevelReplacingScene, which turns it into the loaded name; the operation
            // itself carries only the path.
            GetPlayerState().pendingLevelName = name;
            return true;
        }
        index = settings != nullptr ? settings->GetLevelIndexByName(name) : -1;
    }
    if (settings != nullptr)
        levelPath = settings->GetLevelFileName(index);
    // The file on disk decides, not the build settings: a listed level whose file is absent fails
    // with the same error as an unknown one.
    if (LevelFileExists(levelPath))
    {
        resolvedIndex = index;
        sharedAssetsPath = FormatString("sharedassets%d.assets", index);
        return true;
    }
    levelPath.clear();
    ErrorStringMsg("Level '%s' (%d) couldn't be loaded because it has not been added to the build settings.\n"
                   "To add a level to the build settings use the menu File->Build Settings...",
                   name.c_str(), index);
    return false;
}

PreloadLevelOperation* CreateLevelLoadOperation(const std::string& levelPath, const std::string& sharedAssetsPath, int levelIndex,
                                                int loadMode, bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation =
        ORBEL_NEW(PreloadLevelOperation, kMemManager)(levelPath, sharedAssetsPath, levelIndex, loadMode, mustCompleteNextFrame);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

PreloadLevelOperation* LoadLevelAsync(const std::string& name, int index, bool additive, bool mustCompleteNextFrame)
{
    std::string levelPath;
    std::string sharedAssetsPath;
    int resolved = -1;
    if (!ResolveLevelToLoad(name, index, levelPath, sharedAssetsPath, resolved))
        return nullptr;
    return CreateLevelLoadOperation(levelPath, sharedAssetsPath, resolved, additive ? kLoadLevelAdditive : kLoadLevelSingle,
                                    mustCompleteNextFrame);
}

bool LoadLevelAndWait(const std::string& name, int index, bool additive)
{
    PreloadLevelOperation* operation = LoadLevelAsync(name, index, additive, true);
    if (operation == nullptr)
        return false;
    // Waits for the whole queue, so loads queued earlier by others are finished too. The creation
    // reference is dropped only after that.
    GetPreloadManager().WaitForAllOperations();
    operation->Release();
    return true;
}

// Stores the ID and not the pointer, so an object destroyed later leaves only a stale entry, which
// CollectKeptObjects removes. Marking an object twice adds two entries that end up as one in its
// set.
void MarkDontDestroyOnLoad(Object* object)
{
    GetPlayerState().keptObjects.push_back(object != nullptr ? object->GetInstanceID() : 0);
}

int GetLoadedLevelIndex()
{
    return GetPlayerState().loadedLevel;
}

std::string GetLoadedLevelName()
{
    const PlayerState& state = GetPlayerState();
    if (state.loadedLevel >= 0)
    {
        BuildSettings* settings = GetBuildSettingsPtr();
        return settings != nullptr ? settings->GetLevelName(state.loadedLevel) : std::string();
    }
    // A negative index without loadedByName means no level has been recorded, and the name is
    // empty.
    return state.loadedByName ? state.loadedLevelName : std::string();
}

int GetLevelCount()
{
    BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr ? settings->GetLevelCount() : 0;
}

bool IsLoadingLevel()
{
    PreloadManager* manager = GetPreloadManagerPtr();
    return manager != nullptr && manager->IsLoadingOrQueued();
}

void SetLoadedLevel(int index)
{
    // Also forgets the kept objects and both streamed level names, not just the index.
    ResetLoadedLevelState(index);
}

// Works on a list of IDs taken up front and looks each one up again before use, because destroying
// one object can take others with it and would leave stored pointers dangling.
void DestroyWorld()
{
    const uint64_t start = GetTicks();
    std::vector<int> ids;
    {
        std::vector<int> all;
        Object::FindAllDerivedObjects(GameObject::kClassID, &all, false);
        for (int id : all)
            if (Object* object = FindObjectByInstanceID(id))
                if (!HasDontSaveFlag(*object) && !object->IsPersistent())
                    ids.push_back(id);
    }
    // Roots first, so each hierarchy goes as a whole; then whatever is left.
    for (int id : ids)
    {
        GameObject* gameObject = static_cast<GameObject*>(FindObjectByInstanceID(id));
        if (gameObject == nullptr)
            continue;
        // A game object without a transform has no parent to go with, so it is treated as a root.
        Transform* transform = gameObject->GetComponent<Transform>();
        if (transform == nullptr || transform->GetParent() == nullptr)
            DestroyObjectWithChecks(gameObject, false);
    }
    // Catches objects the first pass left, such as an unflagged child below a parent that stays.
    for (int id : ids)
        DestroyObjectWithChecks(FindObjectByInstanceID(id), false);
    DestroyLevelManagers();
    InvokeGlobalCallbacks(kGlobalCallbackLevelUnloaded);
    // Nanoseconds become seconds here and milliseconds in the output: 25,000,000 ns is 0.025 s and
    // prints as 25 ms.
    const double elapsed = double(TicksToNanoseconds(GetTicks() - start)) * 1e-9;
    ConsolePrintf("UnloadTime: %f ms\n", float(elapsed) * 1000.0f);
}

void SetLevelLoadStep(LevelLoadStep step, LevelLoadStepFunction function)
{
    // A step outside the table is ignored, which also protects against the count value itself. A
    // null function switches the step off again.
    if (step >= 0 && step < kLevelLoadStepCount)
        gLevelLoadSteps[step] = function;
}

void SetLevelReplaceHook(LevelReplaceHook hook)
{
    gLevelReplaceHook = hook;
}

void SetLevelLoadedHook(LevelLoadedHook hook)
{
    gLevelLoadedHook = hook;
}
