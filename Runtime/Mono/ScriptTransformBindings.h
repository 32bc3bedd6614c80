#pragma once
// Native side of the script Transform: each function receives the transform the binding
// converted from its wrapper (never null) and vectors by pointer in the managed layouts.
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"
#include "Mono/ScriptingTypes.h"

#include <string>

class Transform;

Vector3f ScriptTransform_GetPosition(Transform* self);
void ScriptTransform_SetPosition(Transform* self, const Vector3f* value);
Vector3f ScriptTransform_GetLocalPosition(Transform* self);
void ScriptTransform_SetLocalPosition(Transform* self, const Vector3f* value);
Vector3f ScriptTransform_GetLocalEulerAngles(Transform* self);
void ScriptTransform_SetLocalEulerAngles(Transform* self, const Vector3f* value);
Quaternionf ScriptTransform_GetRotation(Transform* self);
void ScriptTransform_SetRotation(Transform* self, const Quaternionf* value);
Quaternionf ScriptTransform_GetLocalRotation(Transform* self);
// Stored divided by its length; shorter than 1e-5 becomes the identity.
void ScriptTransform_SetLocalRotation(Transform* self, const Quaternionf* value);
Vector3f ScriptTransform_GetLocalScale(Transform* self);
void ScriptTransform_SetLocalScale(Transform* self, const Vector3f* value);
Matrix4x4f ScriptTransform_GetWorldToLocalMatrix(Transform* self);
Matrix4x4f ScriptTransform_GetLocalToWorldMatrix(Transform* self);
void ScriptTransform_RotateAround(Transform* self, const Vector3f* axis, float radians);
void ScriptTransform_RotateAroundLocal(Transform* self, const Vector3f* axis, float radians);
// Turns the transform so that its forward axis points at the world position.
void ScriptTransform_LookAt(Transform* self, const Vector3f* worldPosition, const Vector3f* worldUp);
Vector3f ScriptTransform_TransformDirection(Transform* self, const Vector3f* direction);
Vector3f ScriptTransform_InverseTransformDirection(Transform* self, const Vector3f* direction);
Vector3f ScriptTransform_TransformPoint(Transform* self, const Vector3f* position);
Vector3f ScriptTransform_InverseTransformPoint(Transform* self, const Vector3f* position);
Vector3f ScriptTransform_GetLossyScale(Transform* self);
int ScriptTransform_GetChildCount(Transform* self);
// Every child becomes a root at its world position.
void ScriptTransform_DetachChildren(Transform* self);
void ScriptTransform_SetAsFirstSibling(Transform* self);
void ScriptTransform_SetAsLastSibling(Transform* self);
void ScriptTransform_SetSiblingIndex(Transform* self, int index);
int ScriptTransform_GetSiblingIndex(Transform* self);
// Whether the transform has changed since its flag was last cleared; clears it when it has (as
// setting hasChanged to false does), so a changed transform answers true once.
bool ScriptTransform_TakeHasChanged(Transform* self);

// Wrapper-valued calls.
ScriptingObjectPtr ScriptTransform_GetParent(Transform* self);
// A null or dead parent wrapper makes the transform a root; it keeps its world position.
void ScriptTransform_SetParent(Transform* self, ScriptingObjectPtr parent);
ScriptingObjectPtr ScriptTransform_GetRoot(Transform* self);
ScriptingObjectPtr ScriptTransform_Find(Transform* self, const std::string& name);
// A null or dead parent raises NullReferenceException.
bool ScriptTransform_IsChildOf(Transform* self, ScriptingObjectPtr parent);
// Out of range raises OrbelException "Transform child out of bounds".
ScriptingObjectPtr ScriptTransform_GetChild(Transform* self, int index);
// The children in order, leaving out any without an object and, when activeOnly, those not active
// in the hierarchy: a layout's gathering in one call. Their wrappers are put into the given array
// when it holds them all (the array left as it was when it is too short); returns how many there
// are. A null array raises the null argument exception. Filling an array the caller keeps makes
// no garbage: an array made for each gathering cost more than the gathering itself.
int ScriptTransform_FillChildren(Transform* self, ScriptingArrayPtr into, bool activeOnly);
