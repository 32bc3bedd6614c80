/*
 * Answers lookups by walking the hierarchy down or up, or by filtering the tagged game objects.
 * The downward collectors share one recursive walk and the upward finders share one parent loop,
 * each differing only in the test passed in. Collectors append to the caller's vector and do not
 * clear it.
 */
#include "Scene/SceneQueries.h"

#include "Scene/Behaviour.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/HierarchyWalk.h"

#include "ObjectModel/ClassRegistry.h"

namespace
{
const int kMainCameraTag = 5;

void AddDerivedComponents(GameObject& gameObject, int classID, std::vector<Component*>& out)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), classID))
            if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                out.push_back(component);
}

// Recurses outside the activity test, so an inactive object is skipped without cutting off its
// children.
void Collect(GameObject& gameObject, bool testActivity, int classID, std::vector<Component*>& out)
{
    if (!testActivity || gameObject.IsActiveInHierarchy())
        AddDerivedComponents(gameObject, classID, out);
    ForEachChildGameObject(gameObject, [&](GameObject& child) { Collect(child, testActivity, classID, out); });
}

// Starts at the game object itself, so the nearest match wins; find returns null to continue
// upwards.
template <class Find>
Component* FindInParents(GameObject& gameObject, Find find)
{
    for (GameObject* at = &gameObject; at != nullptr; at = GetParentGameObject(*at))
        if (Component* found = find(*at))
            return found;
    return nullptr;
}
}

void CollectComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID, std::vector<Component*>& out)
{
    Collect(gameObject, !includeInactive, classID, out);
}

void CollectComponentsInChildrenAll(GameObject& gameObject, int classID, std::vector<Component*>& out)
{
    Collect(gameObject, false, classID, out);
}

Component* FindComponentOfExactClassInParents(GameObject& gameObject, int classID)
{
    return FindInParents(gameObject, [classID](GameObject& at) { return at.FindComponentOfExactClass(classID); });
}

Component* FindComponentInParents(GameObject& gameObject, int classID)
{
    return FindInParents(gameObject, [classID](GameObject& at) { return at.FindComponentDerivedFrom(classID); });
}

// The active tagged list itself is walked by the game-object utilities; these are the names the
// script API's lookups go through.
GameObject* FindGameObjectWithTag(int tag)
{
    return FindTaggedGameObject(tag);
}

void FindGameObjectsWithTag(int tag, std::vector<GameObject*>& out)
{
    FindTaggedGameObjects(tag, out);
}

Component* FindMainCamera()
{
    // The negative check comes first, so an unknown name does not reach IsClassRegistered.
    const int cameraClassID = Object::ClassIDOfName("Camera");
    if (cameraClassID < 0 || !IsClassRegistered(cameraClassID))
        return nullptr;
    // Needs the whole tagged list, as the first object may not qualify: with A lacking a camera,
    // B's disabled and C's enabled, C's is returned.
    std::vector<GameObject*> tagged;
    FindGameObjectsWithTag(kMainCameraTag, tagged);
    for (GameObject* gameObject : tagged)
    {
        // The class is known only by its run-time ID, so IsDerivedFrom must pass before the
        // static_cast to Behaviour.
        Component* camera = gameObject->FindComponentOfExactClass(cameraClassID);
        // Cameras are behaviours: only an enabled one counts.
        if (camera != nullptr && IsDerivedFrom(cameraClassID, Behaviour::kClassID) && static_cast<Behaviour*>(camera)->GetEnabled())
            return camera;
    }
    return nullptr;
}
