#pragma once
// The hand-written glue of the 2D physics binding tables.
#include "Foundation/Math/Vector2.h"

class BoxCollider2D;
class Collider2D;
class Rigidbody2D;

Collider2D* ScriptPhysics2D_OverlapPoint(const Vector2f* point, int layerMask, float minDepth, float maxDepth);

Vector2f ScriptRigidbody2D_GetVelocity(Rigidbody2D* self);
void ScriptRigidbody2D_SetVelocity(Rigidbody2D* self, const Vector2f* value);
Rigidbody2D* ScriptCollider2D_GetAttachedRigidbody(Collider2D* self);
bool ScriptCollider2D_OverlapPoint(Collider2D* self, Vector2f point);
Vector2f ScriptBoxCollider2D_GetSize(BoxCollider2D* self);
void ScriptBoxCollider2D_SetSize(BoxCollider2D* self, const Vector2f* value);
