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

    MemoryLabel m_Label;
    std::vector<Item> m_Queues[kQueueCount];
};

// The execution order of a script behaviour's script (0 for anything else); the script
// host installs it.
typedef int (*ScriptExecutionOrderFunction)(Object& behaviour);
void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function);
int ScriptExecutionOrderOfInstanceID(int instanceID);
