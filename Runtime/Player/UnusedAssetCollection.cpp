#include "Player/UnusedAssetCollection.h"

#include "Player/PreloadManager.h"
#include "Player/SceneUtilities.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Ticks.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/IntPointerHashMap.h"
#include "ObjectModel/Object.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObject.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Transfer/ReferenceRemapTransfer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{
const ScriptLivenessWalk* gWalk = nullptr;

const int kGameObjectClassID = 1;
const int kTransformClassID = 4;
const int kMonoBehaviourClassID = 114;
const int kAssetBundleClassID = 142;
// IDs spanning at most this many values are indexed by a plain array, whatever their number.
const int kDirectIndexLimit = 64000;

const uint32_t kClassBits = 0xfff;
const uint32_t kMarkedBit = 1u << 29;
const uint32_t kPersistentBit = 1u << 30;

float Milliseconds(uint64_t ticks)
{
    return float(double(TicksToNanoseconds(ticks)) * 1e-9) * 1000.0f;
}

class Collector : public GenerateIDFunctor, public AssetCollectionMarker
{
public:
    Collector() : m_Hashed(-1, -2, false, 0, kMemTempAlloc), m_Transfer(0, false), m_ClassKinds(kClassBits + 1, 0)
    {
        m_Transfer.SetGenerateIDFunctor(this);
    }

    // Fills the table and marks the roots, in one walk of the instance-ID table. The objects are
    // read in the table's order, each fetched a few objects ahead of its turn.
    void FindLiveObjects()
    {
        IntPointerHashMap* map = GetInstanceIDMap();
        if (map == nullptr)
            return;
        std::vector<Object*> objects;
        objects.reserve(map->size());
        for (IntPointerHashMap::iterator it = map->begin(); it != map->end(); ++it)
            if (it->value != nullptr)
                objects.push_back(static_cast<Object*>(it->value));
        m_Table.reserve(objects.size());
        const size_t kAhead = 8;
        for (size_t i = 0; i < objects.size(); ++i)
        {
            if (i + kAhead < objects.size())
                __builtin_prefetch(objects[i + kAhead]);
            Object* object = objects[i];
            const uint8_t kinds = KindsOf(object->GetRegisteredClassID());
            if (!(kinds & kObjectKind))
                continue;
            const int classID = object->GetClassID();
            const bool persistent = object->IsPersistent();
            // Scene game objects and transforms are never candidates: their components keep
            // what they need.
            if (!persistent && (classID == kGameObjectClassID || classID == kTransformClassID))
                continue;
            const bool dontSave = HasDontSaveFlag(*object);
            const bool bundle = kinds & kBundleKind;
            bool root;
            if (persistent)
                root = bundle || dontSave;
            else if (classID == kMonoBehaviourClassID)
                root = static_cast<Component*>(object)->GetGameObjectInstanceID() != 0 || dontSave;
            else
                root = (kinds & kComponentKind) || bundle || dontSave;
            const uint32_t bits = (uint32_t(classID) & kClassBits) | (persistent ? kPersistentBit : 0u);
            m_Table.push_back({object, object->GetInstanceID(), bits});
            if (root)
                Mark(m_Table.size() - 1, classID);
        }
    }

    // Indexes the unmarked entries by instance ID: through a plain array from the lowest ID when
    // the IDs lie densely enough (IDs are handed out in order, so a level's or a script's objects
    // do), otherwise through the hash map, sized once for all of them.
    void CreateObjectMapping()
    {
        int64_t lowest = 0;
        int64_t highest = 0;
        size_t count = 0;
        for (const Entry& entry : m_Table)
        {
            if (entry.bits & kMarkedBit)
                continue;
            lowest = count == 0 || entry.id < lowest ? entry.id : lowest;
            highest = count == 0 || entry.id > highest ? entry.id : highest;
            ++count;
        }
        if (count == 0)
            return;
        const uint64_t span = uint64_t(highest - lowest) + 1;
        const bool direct = span <= uint64_t(kDirectIndexLimit) || span <= 4 * uint64_t(count);
        if (direct)
        {
            m_DirectBase = lowest;
            m_Direct.assign(size_t(span), -1);
        }
        else
            m_Hashed.ResizeDelta(unsigned(count));
        for (size_t i = 0; i < m_Table.size(); ++i)
        {
            if (m_Table[i].bits & kMarkedBit)
                continue;
            if (direct)
                m_Direct[size_t(m_Table[i].id - m_DirectBase)] = int(i);
            else
                Insert(m_Table[i].id, i);
        }
    }

    void MarkObjects()
    {
        for (int index = 0; index < kManagerCount; ++index)
            if (Object* manager = GetManagerPtrByContextIndex(index))
                MarkInstanceIDLive(manager->GetInstanceID());
        const bool walking = gWalk && gWalk->begin;
        if (walking)
        {
            gWalk->begin(*this, int(m_Table.size()));
            if (gWalk->walkFromStatics)
                gWalk->walkFromStatics();
        }
        while (!m_Stack.empty())
        {
            const size_t index = m_Stack.back();
            m_Stack.pop_back();
            Visit(*m_Table[index].object);
        }
        if (walking && gWalk->end)
            gWalk->end();
    }

    // The unmarked objects, their script behaviours told first; the number deleted. A behaviour
    // told may destroy objects, so after telling any the objects are found again by ID;
    // otherwise the table's pointers are still the live objects.
    int DeleteObjects()
    {
        int count = 0;
        std::vector<int> behaviours;
        for (const Entry& entry : m_Table)
        {
            if (entry.bits & kMarkedBit)
                continue;
            ++count;
            if ((entry.bits & kClassBits) == kMonoBehaviourClassID)
                behaviours.push_back(entry.id);
        }
        const bool telling = gWalk && gWalk->notifyBeforeUnload && !behaviours.empty();
        if (!telling)
        {
            // As DeleteObjectsByInstanceID does: a persistent object keeps its file mapping, so
            // a reference to it loads it again. The table's own order is the ID table's hashing;
            // the objects go in an order that walks memory forward, not about it: by ID where
            // the IDs are indexed directly (objects made one after another mostly lie one after
            // another), otherwise by address.
            DestructionBatch batch;
            CreateDestructionBatch(batch, count);
            if (!m_Direct.empty())
            {
                for (int index : m_Direct)
                    if (index >= 0 && !(m_Table[size_t(index)].bits & kMarkedBit))
                        batch.objects[batch.count++] = m_Table[size_t(index)].object;
            }
            else
            {
                for (const Entry& entry : m_Table)
                    if (!(entry.bits & kMarkedBit))
                        batch.objects[batch.count++] = entry.object;
                std::sort(batch.objects, batch.objects + batch.count, std::less<Object*>());
            }
            DeleteObjectsInBatch(batch);
            return count;
        }
        std::vector<int> ids;
        ids.reserve(size_t(count));
        for (const Entry& entry : m_Table)
            if (!(entry.bits & kMarkedBit))
                ids.push_back(entry.id);
        for (int id : behaviours)
            if (Object* behaviour = FindObjectByInstanceID(id))
                gWalk->notifyBeforeUnload(*behaviour);
        DeleteObjectsByInstanceID(ids.data(), int(ids.size()));
        return int(ids.size());
    }

    void MarkInstanceIDLive(int instanceID) override
    {
        if (instanceID == 0)
            return;
        int index = -1;
        const int64_t offset = int64_t(instanceID) - m_DirectBase;
        if (offset >= 0 && uint64_t(offset) < m_Direct.size())
            index = m_Direct[size_t(offset)];
        else if (!m_Hashed.empty())
            if (void* found = m_Hashed.Lookup(instanceID))
                index = int(reinterpret_cast<intptr_t>(found)) - 1;
        if (index >= 0 && !(m_Table[size_t(index)].bits & kMarkedBit))
            Mark(size_t(index), int(m_Table[size_t(index)].bits & kClassBits));
    }

    int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t) override
    {
        MarkInstanceIDLive(oldInstanceID);
        return oldInstanceID;
    }

private:
    enum : uint8_t
    {
        kKindsFound = 1,
        kObjectKind = 2,
        kComponentKind = 4,
        kBundleKind = 8,
    };

    // Which of the bases the collection asks about a class has, found once per class.
    uint8_t KindsOf(int registeredClassID)
    {
        uint8_t& kinds = m_ClassKinds[size_t(registeredClassID) & kClassBits];
        if (!(kinds & kKindsFound))
            kinds = kKindsFound | (IsDerivedFrom(registeredClassID, Object::kClassID) ? kObjectKind : 0) |
                    (IsDerivedFrom(registeredClassID, Component::kClassID) ? kComponentKind : 0) |
                    (IsDerivedFrom(registeredClassID, kAssetBundleClassID) ? kBundleKind : 0);
        return kinds;
    }

    // The object, its instance ID (read once: the table's passes need not touch the objects)
    // and its class, mark and persistence bits.
    struct Entry
    {
        Object* object;
        int id;
        uint32_t bits;
    };

    void Insert(int id, size_t index)
    {
        m_Hashed.ResizeDelta(1);
        bool inserted = false;
        // Stored one up, so index 0 is not taken for "absent".
        m_Hashed.InsertNoResize(id, reinterpret_cast<void*>(intptr_t(index) + 1), &inserted);
    }

    void Mark(size_t index, int classID)
    {
        m_Table[index].bits |= kMarkedBit;
        if (!IsAssetCollectionLeafClass(classID))
            m_Stack.push_back(index);
    }

    // A game object's components come from its list; every other object reports its references
    // through its reference-remapping transfer, which never loads anything. A script behaviour's
    // transfer reports its game object, its script and its stored fields; the script walk then
    // follows its managed object and coroutines.
    void Visit(Object& object)
    {
        if (object.GetClassID() == kGameObjectClassID)
        {
            for (const auto& component : static_cast<GameObject&>(object).GetComponentContainer())
                MarkInstanceIDLive(component.second.GetInstanceID());
            return;
        }
        object.TransferRemap(m_Transfer);
        if (object.GetClassID() == kMonoBehaviourClassID && gWalk && gWalk->walkFromBehaviour)
            gWalk->walkFromBehaviour(object);
    }

    std::vector<Entry> m_Table;
    std::vector<int> m_Direct;
    int64_t m_DirectBase = 0;
    IntPointerHashMap m_Hashed;
    std::vector<size_t> m_Stack;
    // One transfer reports every object's references: each transfer ends as it began.
    ReferenceRemapTransfer m_Transfer;
    std::vector<uint8_t> m_ClassKinds;
};
} // namespace

void SetScriptLivenessWalk(const ScriptLivenessWalk* walk)
{
    gWalk = walk;
}

bool IsAssetCollectionLeafClass(int classID)
{
    switch (classID)
    {
    case 27:  // Texture
    case 28:  // Texture2D
    case 43:  // Mesh
    case 78:  // TagManager
    case 84:  // RenderTexture
    case 89:  // Cubemap
    case 94:  // ScriptMapper
    case 115: // MonoScript
    case 117: // Texture3D
    case 142: // AssetBundle
    case 147: // ResourceManager
    case 149: // NetworkManager
    case 150: // PreloadData
    case 158: // WebCamTexture
    case 171: // SparseTexture
        return true;
    default:
        return false;
    }
}

int CollectUnusedAssets()
{
    const uint64_t start = GetTicks();
    const int before = GetLiveObjectCount();
    Collector collector;
    collector.FindLiveObjects();
    const uint64_t found = GetTicks();
    collector.CreateObjectMapping();
    const uint64_t mapped = GetTicks();
    collector.MarkObjects();
    const uint64_t marked = GetTicks();
    if (GetLiveObjectCount() != before)
        ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");
    const int deleted = collector.DeleteObjects();
    const uint64_t deletedAt = GetTicks();
    const int after = GetLiveObjectCount();
    if (PersistentManager* persistent = GetPersistentManagerPtr())
        persistent->UnloadUnusedFiles();
    const uint64_t end = GetTicks();
    ConsolePrintf("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n", before - after, GetLiveObjectCount());
    ConsolePrintf("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: %f ms)\n\n",
                  Milliseconds(end - start), Milliseconds(found - start), Milliseconds(mapped - found), Milliseconds(marked - mapped),
                  Milliseconds(deletedAt - marked));
    return deleted;
}

void InstallUnusedAssetCollector()
{
    SetUnusedAssetCollector([] { CollectUnusedAssets(); });
}
