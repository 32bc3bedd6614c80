/*
 * Declares the free functions that scripts call into for physics, along with the records they fill
 * in managed memory. A call usually arrives with its receiver already turned into a native
 * pointer, structs as const pointers, and structs go back by value. Where a parameter is a
 * ScriptingObjectPtr, no conversion has taken place and the definition has to find the native
 * object itself. Queries answer with a bool, in some cases also filling the caller's hit record,
 * or with a managed array. The C++ compiler can't compare these signatures with their managed
 * declarations, so both sides have to change together.
 */
#pragma once
// Native side of the physics classes of scripts. Compiled into the script bindings library (not
// into the physics module): it speaks to the script host. Receivers arrive converted by the
// binding (never null), value types by pointer in their managed layouts.
#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Ray.h"
#include "Foundation/Math/Vector2.h"
#include "Mono/ScriptingTypes.h"
#include "Physics/JointLimits.h"
#include "Physics/JointMotor.h"
#include "Physics/JointSpring.h"
#include "Physics/WheelFrictionCurve.h"

#include <cstdint>
#include <string>

// The functions below take these classes by pointer only, so declarations are enough here; a
// source file that dereferences one needs its real header.
class BoxCollider;
class CapsuleCollider;
class CharacterController;
class Collider;
class ConstantForce;
class InteractiveCloth;
class SkinnedCloth;
class Joint;
class MeshCollider;
class PhysicMaterial;
class RaycastCollider;
class Rigidbody;
class SphereCollider;
class WheelCollider;

// OrbelEngine.RaycastHit as it lies in managed memory: the native record with the collider as a
// script object reference.
struct ScriptingRaycastHit
{
    // Byte offsets on a 64-bit host: point 0, normal 12, faceID 24, distance 28, uv 32, collider
    // 40, for 48 bytes in all. Moving or resizing a field shifts what scripts read from the ones
    // after it.
    Vector3f point;
    Vector3f normal;
    uint32_t faceID;
    float distance;
    Vector2f uv;
    // A managed reference, not a Collider*. Offset 40 is a multiple of 8, so no padding comes
    // before it.
    ScriptingObjectPtr collider;
};

// OrbelEngine.ContactPoint in managed memory (40 bytes on this 64-bit host).
struct ScriptingContactPoint
{
    // Two 12-byte vectors take 24 bytes, so the first reference falls on an 8-byte boundary
    // without padding: 24 + 2 * 8 = 40.
    Vector3f point;
    Vector3f normal;
    ScriptingObjectPtr thisCollider;
    ScriptingObjectPtr otherCollider;
};

// Whether the managed RaycastHit and ContactPoint have the fields of the records above, at the same
// places; checked against the runtime once the engine assembly is there, logged once when not.
bool ScriptPhysicsLayoutsMatch();

// OrbelEngine.Physics
Vector3f ScriptPhysics_GetGravity();
// The pointer is const, so a setter can read the script's value but not change it. The matching
// getter returns a copy, and editing that copy has no effect until it is passed back here.
void ScriptPhysics_SetGravity(const Vector3f* value);
float ScriptPhysics_GetMinPenetrationForPenalty();
void ScriptPhysics_SetMinPenetrationForPenalty(float value);
float ScriptPhysics_GetBounceThreshold();
void ScriptPhysics_SetBounceThreshold(float value);
float ScriptPhysics_GetSleepVelocity();
void ScriptPhysics_SetSleepVelocity(float value);
float ScriptPhysics_GetSleepAngularVelocity();
void ScriptPhysics_SetSleepAngularVelocity(float value);
float ScriptPhysics_GetMaxAngularVelocity();
void ScriptPhysics_SetMaxAngularVelocity(float value);
int ScriptPhysics_GetSolverIterationCount();
void ScriptPhysics_SetSolverIterationCount(int value);
// The hit record is the output. Distance and layerMask stand side by side as float and int, which
// C++ converts into each other implicitly, so swapped arguments would still compile.
bool ScriptPhysics_Raycast(const Vector3f* origin, const Vector3f* direction, ScriptingRaycastHit* hit, float distance, int layerMask);
// The capsule comes as two points and a radius, not as the total height and axis number that a
// CapsuleCollider keeps.
bool ScriptPhysics_CapsuleCast(const Vector3f* point1, const Vector3f* point2, float radius, const Vector3f* direction,
                               ScriptingRaycastHit* hit, float distance, int layerMask);
// Has no hit record to fill, so a caller that needs the point or the collider has to use the
// Raycast form.
bool ScriptPhysics_RaycastTest(const Vector3f* origin, const Vector3f* direction, float distance, int layerMask);
// The results come back in one managed array, so the caller needn't know their number beforehand.
ScriptingArrayPtr ScriptPhysics_RaycastAll(const Vector3f* origin, const Vector3f* direction, float distance, int layerMask);
ScriptingArrayPtr ScriptPhysics_OverlapSphere(const Vector3f* position, float radius, int layerMask);
ScriptingArrayPtr ScriptPhysics_CapsuleCastAll(const Vector3f* point1, const Vector3f* point2, float radius,
                                               const Vector3f* direction, float distance, int layerMask);
// Takes the same inputs as OverlapSphere but answers with a bool, so no managed array is handed
// back.
bool ScriptPhysics_CheckSphere(const Vector3f* position, float radius, int layerMask);
bool ScriptPhysics_CheckCapsule(const Vector3f* start, const Vector3f* end, float radius, int layerMask);
// Both colliders come as script references. The never-null rule for receivers doesn't cover them,
// so the definition has to resolve each one.
void ScriptPhysics_IgnoreCollision(ScriptingObjectPtr collider1, ScriptingObjectPtr collider2, bool ignore);
// Takes two single layers, where the queries above take one int mask.
void ScriptPhysics_IgnoreLayerCollision(int layer1, int layer2, bool ignore);
bool ScriptPhysics_GetIgnoreLayerCollision(int layer1, int layer2);
// OrbelEngine.RaycastHit
Vector2f ScriptPhysics_CalculateRaycastTexCoord(ScriptingObjectPtr collider, const Vector2f* uv, const Vector3f* point, int face,
                                                int textureChannel);

// OrbelEngine.Rigidbody
Vector3f ScriptRigidbody_GetVelocity(Rigidbody* self);
void ScriptRigidbody_SetVelocity(Rigidbody* self, const Vector3f* value);
Vector3f ScriptRigidbody_GetAngularVelocity(Rigidbody* self);
void ScriptRigidbody_SetAngularVelocity(Rigidbody* self, const Vector3f* value);
Vector3f ScriptRigidbody_GetCenterOfMass(Rigidbody* self);
void ScriptRigidbody_SetCenterOfMass(Rigidbody* self, const Vector3f* value);
Vector3f ScriptRigidbody_GetWorldCenterOfMass(Rigidbody* self);
// A symmetric inertia tensor is fully described by three principal moments and the rotation of
// their axes. This is the rotation; the moments are the vector of GetInertiaTensor. Changing one
// of the two alone can describe a different tensor.
Quaternionf ScriptRigidbody_GetInertiaTensorRotation(Rigidbody* self);
void ScriptRigidbody_SetInertiaTensorRotation(Rigidbody* self, const Quaternionf* value);
Vector3f ScriptRigidbody_GetInertiaTensor(Rigidbody* self);
void ScriptRigidbody_SetInertiaTensor(Rigidbody* self, const Vector3f* value);
Vector3f ScriptRigidbody_GetPosition(Rigidbody* self);
void ScriptRigidbody_SetPosition(Rigidbody* self, const Vector3f* value);
Quaternionf ScriptRigidbody_GetRotation(Rigidbody* self);
void ScriptRigidbody_SetRotation(Rigidbody* self, const Quaternionf* value);
void ScriptRigidbody_SetDensity(Rigidbody* self, float density);
// The mode crosses as a plain int, so the compiler can't check it against an enumeration. The same
// holds for the other force and torque calls.
void ScriptRigidbody_AddForce(Rigidbody* self, const Vector3f* force, int mode);
void ScriptRigidbody_AddRelativeForce(Rigidbody* self, const Vector3f* force, int mode);
void ScriptRigidbody_AddTorque(Rigidbody* self, const Vector3f* torque, int mode);
void ScriptRigidbody_AddRelativeTorque(Rigidbody* self, const Vector3f* torque, int mode);
void ScriptRigidbody_AddForceAtPosition(Rigidbody* self, const Vector3f* force, const Vector3f* position, int mode);
// Here force is a single number: the call gets no direction vector, just a position and a radius.
void ScriptRigidbody_AddExplosionForce(Rigidbody* self, float force, const Vector3f* position, float radius, float upwardsModifier, int mode);
Vector3f ScriptRigidbody_ClosestPointOnBounds(Rigidbody* self, const Vector3f* position);
Vector3f ScriptRigidbody_GetRelativePointVelocity(Rigidbody* self, const Vector3f* point);
Vector3f ScriptRigidbody_GetPointVelocity(Rigidbody* self, const Vector3f* point);
void ScriptRigidbody_MovePosition(Rigidbody* self, const Vector3f* position);
void ScriptRigidbody_MoveRotation(Rigidbody* self, const Quaternionf* rotation);
void ScriptRigidbody_Sleep(Rigidbody* self);
bool ScriptRigidbody_IsSleeping(Rigidbody* self);
void ScriptRigidbody_WakeUp(Rigidbody* self);
// The direction is checked before the body is looked up: a zero one answers no hit even for a
// destroyed body.
bool ScriptRigidbody_SweepTest(ScriptingObjectPtr self, const Vector3f* direction, ScriptingRaycastHit* hit, float distance);
// Takes the receiver as a script reference like SweepTest, so the definition has to resolve the
// body itself. With no hit parameter, the results come back in the array.
ScriptingArrayPtr ScriptRigidbody_SweepTestAll(ScriptingObjectPtr self, const Vector3f* direction, float distance);

// OrbelEngine.ConstantForce
Vector3f ScriptConstantForce_GetForce(ConstantForce* self);
void ScriptConstantForce_SetForce(ConstantForce* self, const Vector3f* value);
Vector3f ScriptConstantForce_GetRelativeForce(ConstantForce* self);
void ScriptConstantForce_SetRelativeForce(ConstantForce* self, const Vector3f* value);
Vector3f ScriptConstantForce_GetTorque(ConstantForce* self);
void ScriptConstantForce_SetTorque(ConstantForce* self, const Vector3f* value);
Vector3f ScriptConstantForce_GetRelativeTorque(ConstantForce* self);
void ScriptConstantForce_SetRelativeTorque(ConstantForce* self, const Vector3f* value);

// OrbelEngine.Collider and the kinds
ScriptingObjectPtr ScriptCollider_GetAttachedRigidbody(Collider* self);
// The collider's own copy of its material, made on first use.
ScriptingObjectPtr ScriptCollider_GetMaterial(Collider* self);
ScriptingObjectPtr ScriptCollider_GetSharedMaterial(Collider* self);
// The material is a script reference and not a converted pointer, so it can be null even though
// self can't.
void ScriptCollider_SetMaterial(Collider* self, ScriptingObjectPtr material);
Vector3f ScriptCollider_ClosestPointOnBounds(Collider* self, const Vector3f* position);
// An AABB holds a centre and half-sizes: a box 2 units wide has an x extent of 1.
AABB ScriptCollider_GetBounds(Collider* self);
// Tests one given collider, which is why there is no layer mask. The collider arrives unconverted,
// unlike the self of its neighbours.
bool ScriptCollider_Raycast(ScriptingObjectPtr collider, const Ray* ray, ScriptingRaycastHit* hit, float distance);
Vector3f ScriptBoxCollider_GetCenter(BoxCollider* self);
void ScriptBoxCollider_SetCenter(BoxCollider* self, const Vector3f* value);
Vector3f ScriptBoxCollider_GetSize(BoxCollider* self);
// Full edge lengths in local space. BoxCollider scales and halves them for the kit, so a size of 2
// under a scale of 3 gives a half-extent of 3.
void ScriptBoxCollider_SetSize(BoxCollider* self, const Vector3f* value);
Vector3f ScriptSphereCollider_GetCenter(SphereCollider* self);
void ScriptSphereCollider_SetCenter(SphereCollider* self, const Vector3f* value);
Vector3f ScriptCapsuleCollider_GetCenter(CapsuleCollider* self);
// The capsule's centre is in the Transform's local space, so the Transform's scale moves it too:
// (0, 1, 0) under a Y scale of 2 lies 2 units from the Transform's origin.
void ScriptCapsuleCollider_SetCenter(CapsuleCollider* self, const Vector3f* value);
// The mesh as its wrapper (null when it does not resolve); a mesh wrapper sets its instance ID,
// null none.
ScriptingObjectPtr ScriptMeshCollider_GetSharedMesh(MeshCollider* self);
void ScriptMeshCollider_SetSharedMesh(MeshCollider* self, ScriptingObjectPtr mesh);
Vector3f ScriptRaycastCollider_GetCenter(RaycastCollider* self);
void ScriptRaycastCollider_SetCenter(RaycastCollider* self, const Vector3f* value);

// OrbelEngine.PhysicMaterial
void ScriptPhysicMaterial_Create(ScriptingObjectPtr self, const std::string& name);
Vector3f ScriptPhysicMaterial_GetFrictionDirection2(PhysicMaterial* self);
void ScriptPhysicMaterial_SetFrictionDirection2(PhysicMaterial* self, const Vector3f* value);

// OrbelEngine.WheelGroundHit in managed memory: the wheel's hit record with the collider as a
// script object reference.
struct ScriptingWheelHit
{
    Vector3f point;
    Vector3f normal;
    Vector3f forwardDirection;
    Vector3f sidewaysDirection;
    float force;
    float forwardSlip;
    float sidewaysSlip;
    // Four vectors and three floats end at byte 60. The reference needs 8-byte alignment, so 4
    // bytes of padding follow and it starts at 64, which makes the record 72 bytes on a 64-bit
    // host.
    ScriptingObjectPtr collider;
};

// OrbelEngine.WheelCollider
Vector3f ScriptWheelCollider_GetCenter(WheelCollider* self);
void ScriptWheelCollider_SetCenter(WheelCollider* self, const Vector3f* value);
JointSpring ScriptWheelCollider_GetSuspensionSpring(WheelCollider* self);
// The spring crosses as a whole. To change one field, a script gets the copy, edits it and passes
// the whole struct back.
void ScriptWheelCollider_SetSuspensionSpring(WheelCollider* self, const JointSpring* value);
WheelFrictionCurve ScriptWheelCollider_GetForwardFriction(WheelCollider* self);
void ScriptWheelCollider_SetForwardFriction(WheelCollider* self, const WheelFrictionCurve* value);
WheelFrictionCurve ScriptWheelCollider_GetSidewaysFriction(WheelCollider* self);
void ScriptWheelCollider_SetSidewaysFriction(WheelCollider* self, const WheelFrictionCurve* value);
// The bool tells the caller whether there was a hit; the record is an output.
bool ScriptWheelCollider_GetGroundHit(WheelCollider* self, ScriptingWheelHit* hit);

// OrbelEngine.CharacterController
bool ScriptCharacterController_SimpleMove(CharacterController* self, const Vector3f* speed);
int ScriptCharacterController_Move(CharacterController* self, const Vector3f* motion);
Vector3f ScriptCharacterController_GetVelocity(CharacterController* self);
Vector3f ScriptCharacterController_GetCenter(CharacterController* self);
void ScriptCharacterController_SetCenter(CharacterController* self, const Vector3f* value);

// OrbelEngine.Joint
ScriptingObjectPtr ScriptJoint_GetConnectedBody(Joint* self);
// Unlike self, the body is a script reference that can be null.
void ScriptJoint_SetConnectedBody(Joint* self, ScriptingObjectPtr body);

// OrbelEngine.InteractiveCloth and OrbelEngine.SkinnedCloth
void ScriptInteractiveCloth_AddForceAtPosition(InteractiveCloth* self, const Vector3f* force, const Vector3f* position, float radius, int mode);
// The collider arrives as a native pointer here, but it is an argument, and the never-null rule
// speaks of receivers only.
void ScriptInteractiveCloth_AttachToCollider(InteractiveCloth* self, Collider* collider, bool tearable, bool twoWay);
void ScriptInteractiveCloth_DetachFromCollider(InteractiveCloth* self, Collider* collider);
void ScriptSkinnedCloth_SetEnabledFading(SkinnedCloth* self, bool enabled, float fadeTime);
