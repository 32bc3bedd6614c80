#pragma once
#include "Foundation/Memory/MemoryLabels.h"

#include <cstddef>
#include <vector>

class Object;

// Collects objects loaded or created together into eight queues by class and wakes them
// queue by queue: managers, assets, physics bodies, canvases, game objects and components,
// animators, terrain data, then scripts.
class PostLoadAwakeQueue
{
public:
    enum { kQueueCount = 8 };
    struct Item
    {
        Object* object;
        int instanceID;
        int classID;
    };

    explicit PostLoadAwakeQueue(MemoryLabel label) : m_Label(label) {}
    static int QueueIndexOfClass(int classID);
    void Reserve(size_t count);
    void Add(Object& object);
    void RegisterAllInInstanceIDMap();
    void AwakeAllSortedByID(int awakeMode);
    void AwakeOne(int queueIndex, int awakeMode);
    void AwakeAll(int awakeMode);
    void ClearQueue(int queueIndex);
    void ClearAll();
    const std::vector<Item>& GetQueue(int index) const { return m_Queues[index]; }

private:
    void AwakeItems(const std::vector<Item>& items, int awakeMode);
    void CheckItems(const std::vector<Item>& items, int awakeMode, bool gameObjects);
    void CheckAll(int awakeMode);

    MemoryLabel m_Label;
    std::vector<Item> m_Queues[kQueueCount];
};

// Objects read from a file (awake modes 1 and 3) are repaired by their consistency check before
// anything uses them: stored values get the clamps and repairs that values set by code get. The
// queue checks a whole batch before it wakes any of it; single objects go through
// AwakeLoadedObject. Game objects are checked last. Main thread.
bool IsLoadedFromFileAwakeMode(int awakeMode);
void AwakeLoadedObject(Object& object, int awakeMode);

// The execution order of a script behaviour's script (0 for anything else); the script
// host installs it.
typedef int (*ScriptExecutionOrderFunction)(Object& behaviour);
void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function);
int ScriptExecutionOrderOfInstanceID(int instanceID);

// The instance ID of a script behaviour's script asset (0 for anything else); the script host
// installs it.
typedef int (*BehaviourScriptFunction)(Object& behaviour);
void SetBehaviourScriptFunction(BehaviourScriptFunction function);
int ScriptOfBehaviour(Object& object);

// After a level was loaded on top of the scene: the lightmap settings read with it (in the
// queue) join the scene's, and the queued renderers and terrain scripts shift their lightmap
// indices past the lightmaps already there. The camera module, which keeps the lightmap
// settings, installs it; without it the loaded settings are left as they are.
typedef void (*MergeLoadedLightmapsFunction)(PostLoadAwakeQueue& queue);
void SetMergeLoadedLightmapsFunction(MergeLoadedLightmapsFunction function);
void MergeLoadedLightmapSettings(PostLoadAwakeQueue& queue);
