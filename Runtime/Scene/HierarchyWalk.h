#pragma once
// Walks over the game objects below and above a game object through its Transform.
#include "Scene/GameObject.h"
#include "Scene/Transform.h"

inline Transform* GetExactTransform(GameObject& gameObject)
{
    return static_cast<Transform*>(gameObject.FindComponentOfExactClass(Transform::kClassID));
}

// Calls `visit` with the game object of each child, in child order; the child count is read
// again after every visit, so visits may change the hierarchy.
template<class Visit>
void ForEachChildGameObject(GameObject& gameObject, Visit&& visit)
{
    Transform* transform = GetExactTransform(gameObject);
    for (int i = 0; transform && i < transform->GetChildCount(); ++i)
        if (Transform* child = transform->GetChild(i))
            if (GameObject* childObject = child->GetGameObjectPtr())
                visit(*childObject);
}

// The game object of the Transform's parent, or null.
inline GameObject* GetParentGameObject(GameObject& gameObject)
{
    Transform* transform = GetExactTransform(gameObject);
    Transform* parent = transform ? transform->GetParent() : nullptr;
    return parent ? parent->GetGameObjectPtr() : nullptr;
}
