#pragma once

#include "Foundation/Math/AABB.h"

class GameObject;

// The box (centre and extents) of a game object in its Transform's local space, which colliders
// added at run time fit themselves to: the enabled renderer's world bounds brought into local
// space, else the mesh filter's mesh bounds. False with a zero box when neither exists.
bool GetRendererOrMeshLocalAABB(GameObject& gameObject, AABB& bounds);

// Test hook: a function answering in place of the renderer and mesh (null restores them).
typedef bool (*LocalBoundsFunction)(GameObject& gameObject, AABB& bounds);
void SetRendererOrMeshLocalAABBFunction(LocalBoundsFunction function);
