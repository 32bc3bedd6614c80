/*
 * Destroys components, game objects and other objects at once, in batches or after a delay.
 * DestroyObjectWithChecks picks the route by class, and the component and game object routes
 * refuse while the scene is in a state that could not bear the loss. A game object is deactivated,
 * its hierarchy marked and counted, its transform cut from the parent, and everything collected
 * children first into one batch. The count made while marking fixes the batch's capacity, so
 * marking has to come before collecting. A delayed destroy ends in the same checked route when it
 * falls due.
 */
#include "Scene/DestroyObject.h"

#include "Scene/ComponentRequirements.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/GameObject.h"
#include "Scene/HierarchyWalk.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"
#include "Serialization/Persistent/PersistentManager.h"

#include <algorithm>
#include <vector>

namespace
{
const int kAssetBundleClassID = 142;
const char kDestroyedTwice[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char kGameObjectBusy[] = "Cannot destroy GameObject while it is being activated or deactivated.";

// Pre-order: flags every game object as being destroyed and notifies its components; a game
// object in the middle of (de)activation keeps its whole subtree.
void MarkHierarchy(GameObject& gameObject, int& count)
{
    if (gameObject.IsActivating())
    {
        ErrorStringObject(kGameObjectBusy, gameObject.GetInstanceID());
        return;
    }
    gameObject.WillDestroyGameObject();
    // One slot per component and one for the game object: a root with 2 components and a child
    // with 1 need 3 + 2 = 5.
    count += gameObject.GetComponentCount() + 1;
    ForEachChildGameObject(gameObject, [&](GameObject& child) { MarkHierarchy(child, count); });
}

// Post-order: children, then the game object's components, then the game object.
void CollectHierarchy(GameObject& gameObject, DestructionBatch& batch)
{
    if (gameObject.IsActivating())
    {
        ErrorStringObject(kGameObjectBusy, gameObject.GetInstanceID());
        // The kept subtree leaves its parent here, because the parent's transform is about to be
        // freed with the batch.
        if (Transform* transform = GetExactTransform(gameObject))
            transform->RemoveFromParent();
        return;
    }
    ForEachChildGameObject(gameObject, [&](GameObject& child) { CollectHierarchy(child, batch); });
    // A component that cannot be resolved still takes its slot as a null entry, which matches the
    // count made by MarkHierarchy.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        AddToDestructionBatch(gameObject.GetComponentPtrAtIndex(i), batch);
    AddToDestructionBatch(&gameObject, batch);
}

// The refusals come first and change nothing. After them the order is deactivate, notify, unlist,
// delete, so the component still has its game object while it hears of its end.
void DestroyComponentWithChecks(Component& component, bool skipRemovalCheck)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    // There is no component list to leave and no activation state to respect, so the notice and
    // the deletion are enough.
    if (!gameObject)
    {
        component.WillDestroyComponent();
        DeleteObjectNow(&component);
        return;
    }
    if (IsImmediateDestroyForbidden())
    {
        ErrorStringObject("Destroying components immediately is not permitted during physics trigger/contact, animation "
                          "event callbacks or OnValidate. You must use Destroy instead.",
                          component.GetInstanceID());
        return;
    }
    // The components of a game object being destroyed go with it, so deleting one here would free
    // it twice.
    if (gameObject->IsDestroying())
    {
        ErrorString(kDestroyedTwice);
        return;
    }
    if (gameObject->IsActivating())
    {
        ErrorStringObject("Cannot destroy Component while GameObject is being activated or deactivated.",
                          gameObject->GetInstanceID());
        return;
    }
    std::string error;
    if (!skipRemovalCheck && !CanRemoveComponent(component, &error))
    {
        ErrorStringObject(error.c_str(), component.GetInstanceID());
        return;
    }
    // Script code run by the deactivation or the destruction notice may destroy the component.
    const int instanceID = component.GetInstanceID();
    if (gameObject->IsActiveInHierarchy())
    {
        component.Deactivate(2);
        // The look-up goes by the saved ID and does not touch the component, whose memory may
        // already be freed.
        if (!FindObjectByInstanceID(instanceID))
            return;
    }
    component.WillDestroyComponent();
    if (!FindObjectByInstanceID(instanceID))
        return;
    // Searched for only now, since the code run by the two steps above may have added or removed
    // components and shifted the index.
    const int index = gameObject->GetComponentIndex(&component);
    if (index < 0)
        ErrorString("Component Removing internal failure");
    else
        gameObject->RemoveComponentAtIndex(index);
    DeleteObjectNow(&component);
}

void DestroyGameObjectWithChecks(GameObject& gameObject)
{
    if (IsImmediateDestroyForbidden())
    {
        ErrorStringObject("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation "
                          "event callbacks or OnValidate. You must use Destroy instead.",
                          gameObject.GetInstanceID());
        return;
    }
    if (gameObject.IsDestroying())
    {
        ErrorString(kDestroyedTwice);
        return;
    }
    // A parent in the middle of (de)activation is walking its children by index, and taking one
    // away would change the list under that walk.
    GameObject* parent = GetParentGameObject(gameObject);
    if (gameObject.IsActivating() || (parent && parent->IsActivating()))
    {
        ErrorStringObject(kGameObjectBusy, gameObject.GetInstanceID());
        return;
    }
    DestroyGameObjectHierarchy(gameObject);
}

// The checks run when the call falls due, not when it was scheduled, so a component that has
// become required in the meantime is still refused.
void DelayedDestroyCallback(Object* object, void*)
{
    DestroyObjectWithChecks(object, false);
}
} // namespace

bool CanRemoveComponent(Component& component, std::string* error)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    // This refusal gives no reason: `error` keeps whatever it held before.
    if (!gameObject || gameObject->GetComponentIndex(&component) < 0)
        return false;
    if (component.GetClassID() == Transform::kClassID)
    {
        if (error)
            *error = FormatString("Can't destroy Transform component of '%s'. If you want to destroy the game object, "
                                  "please call 'Destroy' on the game object instead. Destroying the transform component "
                                  "is not allowed.",
                                  gameObject->GetName());
        return false;
    }
    // Components whose class needs exactly this class, and scripts whose declared requirement
    // only this component meets; another of the same class (or script) keeps them served.
    const int classID = component.GetClassID();
    IScriptComponentRules* rules = GetScriptComponentRules();
    // Stays null for a component that is not a script. Script entries are compared below only when
    // their own class is known, so they never count as the same class as such a component.
    ScriptingClassPtr scriptClass = classID == kScriptComponentClassID && rules ? rules->GetScriptClass(component) : nullptr;
    // Counts the component itself as well, so 1 means it is the last of its kind and 2 means
    // another can serve the dependents.
    int sameClass = 0;
    std::string dependents;
    auto addDependent = [&dependents](const std::string& name) { dependents += (dependents.empty() ? "" : ", ") + name; };
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        const int other = gameObject->GetComponentClassIDAtIndex(i);
        const std::vector<int>& required = FindRequiredComponentClasses(other);
        // The binary search relies on the required class IDs being sorted. It matches the exact
        // class only; a base class of the component does not count.
        if (std::binary_search(required.begin(), required.end(), classID))
            addDependent(ClassNameOrEmpty(other));
        // Without script rules, script components are counted by class ID like the others.
        if (other != kScriptComponentClassID || !rules)
        {
            sameClass += other == classID ? 1 : 0;
            continue;
        }
        Component* entry = gameObject->GetComponentPtrAtIndex(i);
        ScriptingClassPtr entryClass = entry ? rules->GetScriptClass(*entry) : nullptr;
        if (!entryClass)
            continue;
        // A script that needs its own class does not block its own removal.
        if (entry != &component && rules->ScriptNeedsComponent(*entry, component))
            addDependent(rules->GetScriptClassName(entryClass) + " (Script)");
        sameClass += entryClass == scriptClass ? 1 : 0;
    }
    // One component with one dependent is refused; two of the same class with that dependent are
    // not, and either of them may go.
    if (sameClass > 1 || dependents.empty())
    {
        if (error)
            error->clear();
        return true;
    }
    if (error)
        *error = FormatString("Can't remove %s because %s depends on it", GetComponentDisplayName(component).c_str(),
                              dependents.c_str());
    return false;
}

// `skipRemovalCheck` matters to components only. Objects that are neither a component, a game
// object nor an asset bundle are deleted without further checks.
void DestroyObjectWithChecks(Object* object, bool skipRemovalCheck)
{
    if (!object)
        return;
    if (object->IsDerivedFrom(Component::kClassID))
        DestroyComponentWithChecks(*static_cast<Component*>(object), skipRemovalCheck);
    else if (object->IsDerivedFrom(GameObject::kClassID))
        DestroyGameObjectWithChecks(*static_cast<GameObject*>(object));
    else if (object->IsDerivedFrom(kAssetBundleClassID))
        ErrorStringObject("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an "
                          "asset bundle.",
                          object->GetInstanceID());
    else
        DeleteObjectNow(object);
}

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    // Deactivation comes while the hierarchy is still whole, so components can reach their parents
    // and siblings when they are told.
    gameObject.Deactivate(3);
    int count = 0;
    MarkHierarchy(gameObject, count);
    // Only the top transform is unlinked here, so that the surviving parent does not keep a child
    // that is about to be freed; the descendants go in the same batch.
    if (Transform* transform = GetExactTransform(gameObject))
        transform->RemoveFromParent();
    DestructionBatch batch;
    CreateDestructionBatch(batch, count);
    CollectHierarchy(gameObject, batch);
    DeleteObjectsInBatch(batch);
}

void DestroyGameObjectAndComponents(GameObject& gameObject)
{
    gameObject.WillDestroyGameObject();
    // The pointers are copied first so that the deletions do not run while the component list is
    // being walked.
    std::vector<Object*> components;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            components.push_back(component);
    for (Object* component : components)
        DeleteObjectNow(component);
    // Emptied before the game object goes, so that no entry still names a deleted component.
    gameObject.GetComponentContainer().clear();
    DeleteObjectNow(&gameObject);
}

// A capacity of 0 or less gives a null array, and AddToDestructionBatch then ignores what it is
// given.
void CreateDestructionBatch(DestructionBatch& batch, int capacity)
{
    batch.capacity = capacity;
    batch.count = 0;
    batch.objects = capacity > 0
                        ? static_cast<Object**>(ORBEL_MALLOC(kMemBaseObject, sizeof(Object*) * size_t(capacity)))
                        : nullptr;
}

void AddToDestructionBatch(Object* object, DestructionBatch& batch)
{
    // The array does not grow: an object beyond the capacity is left out of the batch instead of
    // being written past the end.
    if (batch.count >= batch.capacity)
        return;
    if (object && object->IsPersistent())
        if (PersistentManager* manager = GetPersistentManagerPtr())
            manager->ForgetObjectFileMapping(object->GetInstanceID(), true);
    batch.objects[batch.count++] = object;
}

void DeleteObjectsInBatch(DestructionBatch& batch)
{
    {
        // The lock is held for the destruction alone and released before the array is freed.
        ObjectTableLock lock;
        DestroyAndFreeObjects(batch.objects, batch.count);
    }
    if (batch.objects)
        ORBEL_FREE(kMemBaseObject, batch.objects);
    batch = DestructionBatch();
}

void DeleteObjectsByInstanceID(const int* instanceIDs, int count)
{
    DestructionBatch batch;
    CreateDestructionBatch(batch, count);
    // Fills the array directly, because AddToDestructionBatch would drop the file mappings. An ID
    // without a live object becomes a null entry.
    for (int i = 0; i < count; ++i)
        batch.objects[i] = FindObjectByInstanceID(instanceIDs[i]);
    batch.count = count;
    DeleteObjectsInBatch(batch);
}

// Does nothing for null or when there is no manager. The repeat rate of 0 makes it a single call,
// and the mask has no kWaitForNextFrame, so a delay of 0 can still take effect within the same
// frame.
void ScheduleDelayedDestroy(Object* object, float delay)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (!object || !calls)
        return;
    calls->ScheduleCall(&DelayedDestroyCallback, PPtr<Object>(object), delay, nullptr, 0.0F, nullptr,
                        kRunFixedFrameRate | kRunDynamicFrameRate);
}
