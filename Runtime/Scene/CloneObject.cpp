/*
 * Copies objects in three passes that share one table of source and clone instance IDs. The first
 * makes empty clones of the object, or of a game object with its components and children, and
 * enters each pair. The second copies each source's serialized state into its clone and redirects
 * references through the table, which works only once every clone has its entry. The last wakes
 * the clones together. Renaming and placing come before that waking, so the clones wake with their
 * final name and pose.
 */
#include "Scene/CloneObject.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Serialization/Copy/CopySerializedState.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "Transfer/Transfer.h"

#include <algorithm>
#include <string>

namespace
{
// Keeps the table sorted and free of duplicates, as Lookup's binary search needs. INT32_MIN is the
// lowest possible second value, so the search lands on the first pair with this source. With
// sources 10 and 30 present, 20 goes between them; entering 10 again leaves the first pair in
// place.
void Enter(TempRemapTable& table, int source, int clone)
{
    auto at = std::lower_bound(table.begin(), table.end(), std::make_pair(source, INT32_MIN));
    if (at == table.end() || at->first != source)
        table.insert(at, {source, clone});
}

// Returns 0 when the source has no entry, so 0 cannot stand for a clone.
int Lookup(const TempRemapTable& table, int source)
{
    auto at = std::lower_bound(table.begin(), table.end(), std::make_pair(source, INT32_MIN));
    return at != table.end() && at->first == source ? at->second : 0;
}

class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        // An ID outside the table comes back unchanged, which keeps references to objects that
        // were not cloned.
        const int clone = Lookup(m_Table, instanceID);
        return clone != 0 ? clone : instanceID;
    }

private:
    // Held by reference, so the table must outlive the functor and have all its entries before
    // remapping starts.
    const TempRemapTable& m_Table;
};

// Clones g and the hierarchy below its transform t; false when a piece could not be made.
bool CloneGameObject(GameObject& g, Transform* t, TempRemapTable& table, Transform*& result)
{
    result = nullptr;
    GameObject* clone = static_cast<GameObject*>(ProduceCloneOfClass(g));
    if (!clone)
        return false;
    // Entered before the components are made, so that if one of them fails DestroyClones still
    // finds this object.
    Enter(table, g.GetInstanceID(), clone->GetInstanceID());
    GameObject::Container& components = clone->GetComponentContainer();
    // Sized once so that each component clone takes the same index as its source.
    components.resize(size_t(g.GetComponentCount()));
    for (int i = 0; i < g.GetComponentCount(); ++i)
    {
        Component* component = g.GetComponentPtrAtIndex(i);
        Component* componentClone = component ? static_cast<Component*>(ProduceCloneOfClass(*component)) : nullptr;
        if (!componentClone)
        {
            ErrorString(FormatString("Can't clone game object '%s': its component %d is missing or cannot be made", g.GetName(), i).c_str());
            return false;
        }
        components[size_t(i)] = {g.GetComponentClassIDAtIndex(i), LazyPPtr<Component>(componentClone)};
        componentClone->SetGameObjectInternal(clone);
        Enter(table, component->GetInstanceID(), componentClone->GetInstanceID());
    }
    // Without a transform there are no children to follow; this succeeds with a null result.
    if (!t)
        return true;
    // The clone's own transform, made by the component loop above.
    Transform* transform = clone->GetComponent<Transform>();
    if (!transform)
        return false;
    Transform::Children& children = transform->GetChildrenInternal();
    children.resize(size_t(t->GetChildCount()));
    for (int i = 0; i < t->GetChildCount(); ++i)
    {
        Transform* child = t->GetChild(i);
        GameObject* childObject = child ? child->GetGameObjectPtr() : nullptr;
        Transform* childClone = nullptr;
        if (!childObject)
        {
            ErrorString(FormatString("Can't clone game object '%s': its child %d is missing", g.GetName(), i).c_str());
            return false;
        }
        if (!CloneGameObject(*childObject, child, table, childClone))
            return false;
        // The hierarchy is linked from both sides: the child gets its parent here, and the parent
        // gets the child in the slot it has in the source.
        childClone->SetParentInternal(transform);
        children[size_t(i)] = LazyPPtr<Transform>(childClone);
    }
    result = transform;
    return true;
}

bool CollectAndProduceClones(Object& source, TempRemapTable& table)
{
    table.reserve(64);
    GameObject* g = nullptr;
    if (source.Is<GameObject>())
        g = static_cast<GameObject*>(&source);
    else if (source.Is<Component>())
        g = static_cast<Component&>(source).GetGameObjectPtr();
    // A component takes its whole game object along. A component without a game object falls
    // through and is cloned alone, like any other object.
    if (g)
    {
        Transform* rootClone = nullptr;
        return CloneGameObject(*g, g->GetComponent<Transform>(), table, rootClone);
    }
    Object* clone = ProduceCloneOfClass(source);
    if (!clone)
        return false;
    Enter(table, source.GetInstanceID(), clone->GetInstanceID());
    return true;
}

void DestroyClones(TempRemapTable& table)
{
    // Each clone is looked up by ID just before deletion, so one that is already gone is skipped.
    for (const auto& pair : table)
        if (Object* clone = FindObjectByInstanceID(pair.second))
            DeleteObjectNow(clone);
    table.clear();
}
} // namespace

Object* ProduceCloneOfClass(Object& source)
{
    Object* clone = Object::CreateObjectOfClass(source.GetClassID(), 0, kMemBaseObject, kCreateObjectDefault);
    if (clone)
        clone->StoreClassIDInFlags();
    return clone;
}

Object* CloneObjectImpl(Object& source, TempRemapTable& table)
{
    if (!CollectAndProduceClones(source, table))
    {
        ErrorString(FormatString("Can't clone '%s': a clone could not be made", source.GetName()).c_str());
        // A failure may come deep in the hierarchy, so every clone entered so far is deleted and
        // the caller gets an empty table.
        DestroyClones(table);
        return nullptr;
    }
    RemapFunctorTempRemapTable functor(table);
    ReferenceRemapTransfer remap(kTransferStateCopy, true);
    remap.SetGenerateIDFunctor(&functor);
    std::vector<uint8_t> buffer;
    for (const auto& pair : table)
    {
        Object* from = PPtr<Object>(pair.first).Resolve();
        Object* clone = FindObjectByInstanceID(pair.second);
        if (!from || !clone)
            continue;
        WriteObjectToMemory(*from, buffer, kTransferStateCopy);
        ReadObjectFromMemory(*clone, buffer, kTransferStateCopy);
        // After the read the clone still holds the source's references. If the table maps 10 to
        // -4, a reference to 10 becomes -4, while one to 99, which has no entry, stays 99.
        clone->TransferRemap(remap);
    }
    // Looks up the source's own entry, so cloning a component returns the component's clone and
    // not its game object's.
    return FindObjectByInstanceID(Lookup(table, source.GetInstanceID()));
}

void AwakeAndActivateClones(TempRemapTable& table)
{
    PostLoadAwakeQueue queue(kMemTempAlloc);
    queue.Reserve(table.size());
    // All clones are queued before the first one wakes. The table is empty afterwards, so any
    // clone needed later must be looked up before this call.
    for (const auto& pair : table)
        if (Object* clone = FindObjectByInstanceID(pair.second))
        {
            // Clones start without hide flags, whatever the source had.
            clone->SetHideFlags(0);
            queue.Add(*clone);
        }
    queue.AwakeAll(kDidCopyOrCreate);
    table.clear();
}

// Position and rotation go together: only the position is tested for null, and the rotation is
// then dereferenced too.
static Object* Clone(Object& source, const Vector3f* position, const Quaternionf* rotation)
{
    TempRemapTable table;
    Object* result = CloneObjectImpl(source, table);
    if (!result)
        return nullptr;
    result->SetName((std::string(result->GetName()) + "(Clone)").c_str());
    if (position)
    {
        Transform* transform = nullptr;
        // A component has no pose of its own, so the transform beside it on the cloned game object
        // is moved.
        if (result->Is<GameObject>())
            transform = static_cast<GameObject*>(result)->GetComponent<Transform>();
        else if (result->Is<Component>())
            transform = static_cast<Component*>(result)->GetComponent<Transform>();
        if (transform)
        {
            transform->SetPosition(*position);
            transform->SetRotationSafe(*rotation);
        }
    }
    AwakeAndActivateClones(table);
    return result;
}

Object* CloneObject(Object& source) { return Clone(source, nullptr, nullptr); }

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    return Clone(source, &position, &rotation);
}

GameObject* CreateGameObjectWithTransform(const char* name)
{
    const char* components[] = {"Transform", nullptr};
    return &CreateGameObject(name ? name : "New Game Object", components);
}
