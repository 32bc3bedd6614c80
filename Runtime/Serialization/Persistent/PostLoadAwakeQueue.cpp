/*
 * Sorts loaded objects into queues by class, then checks and wakes them in queue order. Add files
 * an object under its class, RegisterAllInInstanceIDMap enters the batch in the object table, and
 * the AwakeAll variants finish checking every queue before they wake the first item. Checks and
 * wakes look each object up again by instance ID, so an item whose ID resolves to nothing is
 * passed over. Waking does not empty a queue; that is left to ClearQueue and ClearAll. Script
 * order, script lookup and lightmap merging go through installed functions, which may be unset.
 */
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/Object.h"
#include "ObjectModel/PPtr.h"

#include <algorithm>

enum
{
    kClassGameObject = 1,
    kClassComponent = 2,
    kClassGameManager = 9,
    kClassRigidbody2D = 50,
    kClassRigidbody = 54,
    kClassAnimator = 95,
    kClassMonoBehaviour = 114,
    kClassTerrainData = 156,
    kClassCanvas = 223,
};

static ScriptExecutionOrderFunction gExecutionOrder = nullptr;

static void SortByID(std::vector<PostLoadAwakeQueue::Item>& queue)
{
    std::sort(queue.begin(), queue.end(),
              [](const PostLoadAwakeQueue::Item& a, const PostLoadAwakeQueue::Item& b) { return a.instanceID < b.instanceID; });
}

void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function) { gExecutionOrder = function; }

namespace
{
BehaviourScriptFunction gBehaviourScript = nullptr;
MergeLoadedLightmapsFunction gMergeLightmaps = nullptr;
}

void SetBehaviourScriptFunction(BehaviourScriptFunction function) { gBehaviourScript = function; }

int ScriptOfBehaviour(Object& object)
{
    // The class test comes before the call, so the installed function is handed only script
    // behaviours.
    if (!gBehaviourScript || !IsDerivedFrom(object.GetClassID(), kClassMonoBehaviour))
        return 0;
    return gBehaviourScript(object);
}

void SetMergeLoadedLightmapsFunction(MergeLoadedLightmapsFunction function) { gMergeLightmaps = function; }

void MergeLoadedLightmapSettings(PostLoadAwakeQueue& queue)
{
    if (gMergeLightmaps)
        gMergeLightmaps(queue);
}

int ScriptExecutionOrderOfInstanceID(int instanceID)
{
    Object* object = PPtr<Object>(instanceID).Resolve();
    if (!object || !IsDerivedFrom(object->GetClassID(), kClassMonoBehaviour) || !gExecutionOrder)
        return 0;
    return gExecutionOrder(*object);
}

// Exact matches are tested before the IsDerivedFrom tests, which answer for whole branches of
// classes. Class 54 gets 2 here; were it a component and that test ran first, it would get 4. A
// class that matches nothing lands in queue 1.
int PostLoadAwakeQueue::QueueIndexOfClass(int classID)
{
    if (classID == kClassAnimator)
        return 5;
    if (classID == kClassMonoBehaviour)
        return 7;
    if (classID == kClassTerrainData)
        return 6;
    if (classID == kClassRigidbody2D || classID == kClassRigidbody)
        return 2;
    if (classID == kClassGameObject)
        return 4;
    if (classID == kClassCanvas)
        return 3;
    if (IsDerivedFrom(classID, kClassComponent))
        return 4;
    if (IsDerivedFrom(classID, kClassGameManager))
        return 0;
    return 1;
}

void PostLoadAwakeQueue::Reserve(size_t count)
{
    for (int i = 1; i < kQueueCount; ++i)
        m_Queues[i].reserve(count);
}

void PostLoadAwakeQueue::Add(Object& object)
{
    // The class is kept in the item so that CheckItems can tell game objects apart without
    // touching an object that may be gone by then.
    const int classID = object.GetRegisteredClassID();
    m_Queues[QueueIndexOfClass(classID)].push_back({&object, object.GetInstanceID(), classID});
}

// Works through the stored address, unlike the checks and wakes, so every queued object must still
// be alive. One lock covers the whole batch.
void PostLoadAwakeQueue::RegisterAllInInstanceIDMap()
{
    ObjectTableLock lock;
    for (auto& queue : m_Queues)
        for (Item& item : queue)
            item.object->RegisterLoadedObject();
}

bool IsLoadedFromFileAwakeMode(int awakeMode)
{
    return awakeMode == kDidLoadFromMainThread || awakeMode == kDidLoadThreaded;
}

void AwakeLoadedObject(Object& object, int awakeMode)
{
    if (IsLoadedFromFileAwakeMode(awakeMode))
        object.CheckConsistency();
    object.OnLoadedOrCreated(awakeMode);
}

// Game objects are checked after the rest of the batch: a component's own repair (listing itself
// on its game object again) must come before the game object counts its transforms.
void PostLoadAwakeQueue::CheckItems(const std::vector<Item>& items, int awakeMode, bool gameObjects)
{
    if (!IsLoadedFromFileAwakeMode(awakeMode))
        return;
    for (const Item& item : items)
        if ((item.classID == kClassGameObject) == gameObjects)
            if (Object* object = PPtr<Object>(item.instanceID).Resolve())
                object->CheckConsistency();
}

void PostLoadAwakeQueue::CheckAll(int awakeMode)
{
    // Two passes over all queues are needed: game objects sit in queue 4 and scripts in queue 7,
    // so a single pass would check game objects ahead of the scripts.
    for (bool gameObjects : {false, true})
        for (const auto& queue : m_Queues)
            CheckItems(queue, awakeMode, gameObjects);
}

// The stored address is not used: an object destroyed since it was queued is skipped.
void PostLoadAwakeQueue::AwakeItems(const std::vector<Item>& items, int awakeMode)
{
    for (const Item& item : items)
        if (Object* object = PPtr<Object>(item.instanceID).Resolve())
            object->OnLoadedOrCreated(awakeMode);
}

void PostLoadAwakeQueue::AwakeOne(int queueIndex, int awakeMode)
{
    auto& queue = m_Queues[queueIndex];
    SortByID(queue);
    for (bool gameObjects : {false, true})
        CheckItems(queue, awakeMode, gameObjects);
    AwakeItems(queue, awakeMode);
}

void PostLoadAwakeQueue::AwakeAllSortedByID(int awakeMode)
{
    for (auto& queue : m_Queues)
        SortByID(queue);
    CheckAll(awakeMode);
    for (const auto& queue : m_Queues)
        AwakeItems(queue, awakeMode);
}

void PostLoadAwakeQueue::AwakeAll(int awakeMode)
{
    auto& scripts = m_Queues[7];
    // The order is fetched once per script, before sorting, so comparisons make no calls to the
    // installed function.
    std::vector<std::pair<int, Item>> keyed;
    keyed.reserve(scripts.size());
    for (const Item& item : scripts)
        keyed.push_back({ScriptExecutionOrderOfInstanceID(item.instanceID), item});
    // Lower execution order goes first, and ties go to the higher instance ID, the reverse of
    // SortByID. Scripts given as (order, ID) (0, 12), (-5, 40), (0, 30) wake as 40, 30, 12. The
    // other queues keep the order in which items were added.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.instanceID > b.second.instanceID;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        scripts[i] = keyed[i].second;
    CheckAll(awakeMode);
    for (const auto& queue : m_Queues)
        AwakeItems(queue, awakeMode);
}

void PostLoadAwakeQueue::ClearQueue(int queueIndex)
{
    // Swapping with an empty vector also gives back the storage, which clear() would keep.
    std::vector<Item>().swap(m_Queues[queueIndex]);
}

void PostLoadAwakeQueue::ClearAll()
{
    for (int i = 0; i < kQueueCount; ++i)
        ClearQueue(i);
}
