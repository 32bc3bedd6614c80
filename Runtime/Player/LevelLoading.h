#pragma once
#include <string>
#include <vector>

#include "Player/AsyncOperation.h"
#include "Serialization/Persistent/LoadingProgress.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"

class Object;

// How a level joins the scene.
enum LevelLoadMode
{
    kLoadLevelSingle = 0,   // replaces the scene
    kLoadLevelAdditive = 1, // adds to it
    kLoadFirstLevel = 2,    // the first level at start-up
    kLoadAssetBundleAsset = 3,
    kLoadResourcesAsset = 6,
};

// Loads one level: the loading thread reads its shared assets and objects, the main thread
// then replaces or extends the scene and wakes the new objects.
class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    PreloadLevelOperation(const std::string& levelPath, const std::string& sharedAssetsPath, int levelIndex, int loadMode,
                          bool mustCompleteNextFrame);

    bool GetAllowSceneActivation() override { return m_AllowSceneActivation.load(std::memory_order_acquire); }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation.store(allow, std::memory_order_release); }
    float GetProgress() override;
    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return !m_LevelPath.empty(); }
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

    // Instance IDs the loading thread reads before anything else (an asset load reads only
    // these); set before the operation is queued.
    void SetPreloadList(std::vector<int> ids) { m_PreloadList = std::move(ids); }
    const std::vector<int>& GetPreloadList() const { return m_PreloadList; }
    int GetLoadMode() const { return m_LoadMode; }
    // Progress 1 and done, for a load that has nothing to read.
    void MarkCompleted() { MarkDone(); }

private:
    std::atomic<bool> m_AllowSceneActivation{true};
    std::vector<int> m_PreloadList;
    int m_LevelIndex;
    std::string m_LevelPath;
    std::string m_SharedAssetsPath;
    int m_LoadMode;
    bool m_MustCompleteNextFrame;
    PostLoadAwakeQueue m_AwakeQueue;
    LoadingProgress m_Reads;
};

// ---- Other modules' steps of a level load

// Each does nothing until its module fills it.
enum LevelLoadStep
{
    kLevelLoadClearTextMeshCache,    // after the load: the text-mesh cache is emptied
    kLevelLoadReleaseRenderTextures, // every temporary render texture is released
    kLevelLoadResetDeviceState,      // the graphics device reads its render state again
    kLevelLoadCollectScriptHeap,     // a full collection of the script heap
    kLevelLoadUpdateParticles,       // particle systems and legacy particles update once
    kLevelLoadUpdateRenderers,       // renderers update as in a frame
    kLevelLoadStepCount
};
typedef void (*LevelLoadStepFunction)();
void SetLevelLoadStep(LevelLoadStep step, LevelLoadStepFunction function);

// ---- The player's entry points

// The app shell's step at the start of every load that replaces the scene (the on-screen
// keyboard goes away); null: none.
typedef void (*LevelReplaceHook)();
void SetLevelReplaceHook(LevelReplaceHook hook);
// The app shell's step after each level load that replaced or extended the scene, once its
// objects are awake: the level's name in the build settings (a streamed level's own name) and
// whether it was added; null: none. The first level at start-up is not one of them.
typedef void (*LevelLoadedHook)(const std::string& levelName, bool additive);
void SetLevelLoadedHook(LevelLoadedHook hook);

// Resolves a level by name (index -1) or by index and queues its load; additive adds to the
// scene. Null, with the error logged, when the level can't be loaded. mustCompleteNextFrame
// makes the next frame's preload step finish it. The caller releases the result.
PreloadLevelOperation* LoadLevelAsync(const std::string& name, int index, bool additive, bool mustCompleteNextFrame);
// Loads the level to completion before returning (the scene is replaced or extended and
// awake). False, with the error logged, when the level can't be loaded.
bool LoadLevelAndWait(const std::string& name, int index, bool additive);

// ---- Level resolution and state

// Which of a level file's objects a load of that mode reads: never a global manager; level
// managers unless the load adds to the scene, when only the lightmap settings come along.
bool IsReadFromLevel(int classID, int loadMode);
bool ResolveLevelToLoad(const std::string& name, int index, std::string& levelPath, std::string& sharedAssetsPath, int& resolvedIndex);
// Queued; the caller keeps the creation reference.
PreloadLevelOperation* CreateLevelLoadOperation(const std::string& levelPath, const std::string& sharedAssetsPath, int levelIndex,
                                                int loadMode, bool mustCompleteNextFrame);
bool IsStreamedLevelAvailable(const std::string& name);

// ---- Asset loads (operations without a level; the caller releases them)

// Done at once with progress 1, never queued.
PreloadLevelOperation* CreateCompletedLoadOperation();
// Queues the reading of the IDs on the loading thread under the load mode.
PreloadLevelOperation* CreateAssetLoadOperation(std::vector<int> ids, int loadMode);
// The resources under the path (any letter case; every resource for an empty path) and, followed
// once each, all they depend on, read in ascending ID order; completed when nothing matches.
PreloadLevelOperation* CreateResourcesLoadOperation(const std::string& path);
// The object (and what it references) survives single level loads; null marks ID 0.
void MarkDontDestroyOnLoad(Object* object);
int GetLoadedLevelIndex();
std::string GetLoadedLevelName();
int GetLevelCount();
bool IsLoadingLevel();
void SetLoadedLevel(int index);
// Destroys every scene game object not kept, the level managers, and prints the time taken.
void DestroyWorld();
