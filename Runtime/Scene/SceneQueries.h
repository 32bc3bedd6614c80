#pragma once
// Lookups over the scene's game objects shared by the script API and engine parts: game objects
// by tag, components down a hierarchy and towards the root, and the main camera. Main thread only.
#include <vector>

class Component;
class GameObject;

// The first game object of the active tagged list with the tag, or null; every one of them
// appended in list order (earliest activated or retagged first). Inactive game objects and
// untagged ones (tag 0) are never found.
GameObject* FindGameObjectWithTag(int tag);
void FindGameObjectsWithTag(int tag, std::vector<GameObject*>& out);

// The game object's components derived from the class, then depth-first each child's in child
// order. Without includeInactive a game object not active in the hierarchy adds nothing, but
// its children are still visited (each checks its own activity).
void CollectComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID, std::vector<Component*>& out);
// The same without any activity test.
void CollectComponentsInChildrenAll(GameObject& gameObject, int classID, std::vector<Component*>& out);

// From the game object up its parent chain: the first component of exactly the class, or of a
// class derived from it; null when none.
Component* FindComponentOfExactClassInParents(GameObject& gameObject, int classID);
Component* FindComponentInParents(GameObject& gameObject, int classID);

// Of the active game objects tagged "MainCamera" (tag 5), in list order, the camera (exact
// class "Camera") of the first whose camera is enabled; null when none or while no camera class
// is registered.
Component* FindMainCamera();
