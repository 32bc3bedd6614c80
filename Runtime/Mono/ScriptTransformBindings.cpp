/*
 * Carries the script Transform calls over to the native transform. Most functions only forward:
 * they dereference the vector or quaternion pointers without a check, so the caller must pass
 * valid ones. Calls that return a transform turn it into its managed wrapper, and calls that take
 * one convert the wrapper back first. The functions with logic of their own are those that aim,
 * detach, test the change flag, check a parent or an index, and gather children.
 */
#include "Mono/ScriptTransformBindings.h"

#include "Mono/ScriptMathBindings.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"

namespace
{
// One way out for every transform handed to a script, so parent, root, child and search results
// are wrapped alike.
ScriptingObjectPtr WrapperOf(Transform* transform)
{
    return ObjectToScriptingObject(transform);
}
}

Vector3f ScriptTransform_GetPosition(Transform* self)
{
    return self->GetPosition();
}

void ScriptTransform_SetPosition(Transform* self, const Vector3f* value)
{
    self->SetPosition(*value);
}

Vector3f ScriptTransform_GetLocalPosition(Transform* self)
{
    return self->GetLocalPosition();
}

void ScriptTransform_SetLocalPosition(Transform* self, const Vector3f* value)
{
    self->SetLocalPosition(*value);
}

Vector3f ScriptTransform_GetLocalEulerAngles(Transform* self)
{
    return self->GetLocalEulerAngles();
}

void ScriptTransform_SetLocalEulerAngles(Transform* self, const Vector3f* value)
{
    self->SetLocalEulerAngles(*value);
}

Quaternionf ScriptTransform_GetRotation(Transform* self)
{
    return self->GetRotation();
}

void ScriptTransform_SetRotation(Transform* self, const Quaternionf* value)
{
    // The rotation comes from script code and may have any length, so it goes through the setter
    // that copes with this.
    self->SetRotationSafe(*value);
}

Quaternionf ScriptTransform_GetLocalRotation(Transform* self)
{
    return self->GetLocalRotation();
}

void ScriptTransform_SetLocalRotation(Transform* self, const Quaternionf* value)
{
    self->SetLocalRotationSafe(*value);
}

Vector3f ScriptTransform_GetLocalScale(Transform* self)
{
    return self->GetLocalScale();
}

void ScriptTransform_SetLocalScale(Transform* self, const Vector3f* value)
{
    self->SetLocalScale(*value);
}

Matrix4x4f ScriptTransform_GetWorldToLocalMatrix(Transform* self)
{
    return self->GetWorldToLocalMatrix();
}

Matrix4x4f ScriptTransform_GetLocalToWorldMatrix(Transform* self)
{
    return self->GetLocalToWorldMatrix();
}

void ScriptTransform_RotateAround(Transform* self, const Vector3f* axis, float radians)
{
    self->RotateAroundWorldAxis(*axis, radians);
}

void ScriptTransform_RotateAroundLocal(Transform* self, const Vector3f* axis, float radians)
{
    self->RotateAroundLocalAxis(*axis, radians);
}

void ScriptTransform_LookAt(Transform* self, const Vector3f* worldPosition, const Vector3f* worldUp)
{
    Quaternionf rotation;
    // The direction runs from the transform to the target: from (1,0,0) to (1,0,5) it is (0,0,5).
    // When no rotation can be made of it, the result is false and the transform keeps its present
    // rotation.
    if (ScriptLookRotation(*worldPosition - self->GetPosition(), *worldUp, rotation))
        self->SetRotationSafe(rotation);
}

Vector3f ScriptTransform_TransformDirection(Transform* self, const Vector3f* direction)
{
    return self->TransformDirection(*direction);
}

Vector3f ScriptTransform_InverseTransformDirection(Transform* self, const Vector3f* direction)
{
    return self->InverseTransformDirection(*direction);
}

Vector3f ScriptTransform_TransformPoint(Transform* self, const Vector3f* position)
{
    return Transform::TransformPoint(self, *position);
}

Vector3f ScriptTransform_InverseTransformPoint(Transform* self, const Vector3f* position)
{
    return self->InverseTransformPoint(*position);
}

Vector3f ScriptTransform_GetLossyScale(Transform* self)
{
    return self->GetWorldScaleLossy();
}

int ScriptTransform_GetChildCount(Transform* self)
{
    return self->GetChildCount();
}

void ScriptTransform_DetachChildren(Transform* self)
{
    // Takes the first child each time, because a detached child leaves the list and the next one
    // moves up. Three children give counts of 3, 2, 1 and 0.
    while (self->GetChildCount() > 0)
    {
        // Remembered so that the check after the re-parenting can tell whether the child really
        // left. If it did not, the loop stops and the remaining children stay attached.
        const int before = self->GetChildCount();
        Transform* child = self->GetChild(0);
        if (child == nullptr)
            break;
        child->SetParent(nullptr, kWorldPositionStays);
        // A refused re-parenting (a child being destroyed or activated) would repeat forever.
        if (self->GetChildCount() >= before)
            break;
    }
}

bool ScriptTransform_TakeHasChanged(Transform* self)
{
    // Reading and clearing go together, so with two callers only the first to ask learns of a
    // change.
    if (!self->GetHasChanged())
        return false;
    self->SetHasChanged(false);
    return true;
}

void ScriptTransform_SetAsFirstSibling(Transform* self)
{
    self->SetAsFirstSibling();
}

void ScriptTransform_SetAsLastSibling(Transform* self)
{
    self->SetAsLastSibling();
}

void ScriptTransform_SetSiblingIndex(Transform* self, int index)
{
    self->SetSiblingIndex(index);
}

int ScriptTransform_GetSiblingIndex(Transform* self)
{
    return self->GetSiblingIndex();
}

ScriptingObjectPtr ScriptTransform_GetParent(Transform* self)
{
    return WrapperOf(self->GetParent());
}

void ScriptTransform_SetParent(Transform* self, ScriptingObjectPtr parent)
{
    // World position is kept, so the local values are what changes to suit the new parent.
    self->SetParent(ScriptingObjectToNative<Transform>(parent), kWorldPositionStays);
}

ScriptingObjectPtr ScriptTransform_GetRoot(Transform* self)
{
    return WrapperOf(&self->GetRoot());
}

ScriptingObjectPtr ScriptTransform_Find(Transform* self, const std::string& name)
{
    // The name is treated as a path, and it ends at its first NUL.
    return WrapperOf(self->FindByPath(name.c_str()));
}

bool ScriptTransform_IsChildOf(Transform* self, ScriptingObjectPtr parent)
{
    Transform* other = ScriptingObjectToNative<Transform>(parent);
    if (other == nullptr)
    {
        RaiseNullReferenceExceptionEmpty();
        // Keeps the null parent from reaching IsChildOf should control come back from the raise.
        return false;
    }
    return self->IsChildOf(other);
}

ScriptingObjectPtr ScriptTransform_GetChild(Transform* self, int index)
{
    // With three children the indices 0 to 2 pass. Without children every index is refused.
    if (index < 0 || index >= self->GetChildCount())
    {
        RaiseOrbelException("Transform child out of bounds");
        return nullptr;
    }
    return WrapperOf(self->GetChild(index));
}

namespace
{
// A child the gathering keeps: one with an object, active in the hierarchy when asked.
Transform* GatheredChild(Transform& self, int index, bool activeOnly)
{
    // Both passes of ScriptTransform_FillChildren use this one test. If they chose differently,
    // the count and the filled slots would disagree.
    Transform* child = self.GetChild(index);
    if (child == nullptr)
        return nullptr;
    GameObject* gameObject = child->GetGameObjectPtr();
    if (gameObject == nullptr || (activeOnly && !gameObject->IsActiveInHierarchy()))
        return nullptr;
    return child;
}
}

// Works in two passes, first counting the children to keep and then storing their wrappers, so a
// short array is noticed before anything is written.
int ScriptTransform_FillChildren(Transform* self, ScriptingArrayPtr into, bool activeOnly)
{
    if (into == nullptr)
    {
        RaiseNullExceptionIfNullArgument(nullptr);
        return 0;
    }
    // Counts every child, including those that are then left out, so it bounds the index and not
    // the result.
    const int count = self->GetChildCount();
    int kept = 0;
    for (int i = 0; i < count; ++i)
        kept += GatheredChild(*self, i, activeOnly) != nullptr ? 1 : 0;
    // A result above the array's length tells the caller to come back with a longer one: two slots
    // for three children return 3. In a longer array the slots past the result keep their old
    // contents.
    if (ScriptingArrayLength(into) < kept)
        return kept;
    // Making the wrappers runs no script, so the children stay as they were counted.
    int at = 0;
    // The write position moves only for kept children, which closes the gaps: if the second of
    // three is left out, the first and third go to slots 0 and 1.
    for (int i = 0; i < count && at < kept; ++i)
        if (Transform* child = GatheredChild(*self, i, activeOnly))
            ScriptingArraySetObjectElement(into, at++, WrapperOf(child));
    return kept;
}
