/*
 * Declares the native entry points for script calls to 2D physics: settings access, casts and
 * overlap queries, and calls on bodies, colliders and materials. They are free functions, so an
 * instance call carries its object as the first parameter, self. Most query shapes come in three
 * forms that differ in where the answer goes: a single result, a new managed array, or an array
 * the script supplies together with an int result. Hits cross as ScriptingRaycastHit2D records,
 * which are usable only while the native and managed layouts agree, the condition that
 * ScriptPhysics2DLayoutMatches reports.
 */
#pragma once
// The hand-written glue of the 2D physics binding tables. Receivers arrive converted by the
// binding (never null), value types by pointer in their managed layouts.
#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Ray.h"
#include "Foundation/Math/Vector2.h"
#include "Mono/ScriptingTypes.h"

#include <string>

// Forward declarations are enough because these classes appear below only as pointers; including
// their headers here would make each user of the bindings depend on them.
class BoxCollider2D;
class Collider2D;
class PhysicsMaterial2D;
class Rigidbody2D;

// OrbelEngine.RaycastHit2D as it lies in managed memory: the native hit record with the collider
// as a script object reference (40 bytes on this 64-bit host).
struct ScriptingRaycastHit2D
{
    // The order and types of these fields are the contract with managed code. With 8-byte vectors
    // the offsets run centroid 0, point 8, normal 16, distance 24, fraction 28 and collider 32.
    // Moving, adding or resizing a field here without the same change in the managed struct makes
    // scripts read the wrong bytes.
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    float fraction;
    // Starts at offset 32, a multiple of 8, so the pointer needs no padding before it and the
    // record ends at 40. Being a managed reference, it is not interchangeable with the native
    // Collider2D pointer that the overlap queries return.
    ScriptingObjectPtr collider;
};

// Whether the managed RaycastHit2D has the fields of the record above at the same places; checked
// against the runtime once the engine assembly is there, logged once when not (then no hit reaches
// scripts).
bool ScriptPhysics2DLayoutMatches();

// OrbelEngine.Physics2D. The settings of the context, through their own setters; without settings
// the getters answer zero and the setters change nothing.
int ScriptPhysics2D_GetVelocityIterations();
void ScriptPhysics2D_SetVelocityIterations(int value);
int ScriptPhysics2D_GetPositionIterations();
void ScriptPhysics2D_SetPositionIterations(int value);
Vector2f ScriptPhysics2D_GetGravity();
// Gravity goes in by reference and its getter returns by value, while the query functions below
// take their vectors as pointers; a binding entry has to follow the form declared for its own
// function.
void ScriptPhysics2D_SetGravity(const Vector2f& value);
bool ScriptPhysics2D_GetRaycastsHitTriggers();
void ScriptPhysics2D_SetRaycastsHitTriggers(bool value);
bool ScriptPhysics2D_GetDeleteStopsCallbacks();
void ScriptPhysics2D_SetDeleteStopsCallbacks(bool value);
float ScriptPhysics2D_GetVelocityThreshold();
void ScriptPhysics2D_SetVelocityThreshold(float value);
float ScriptPhysics2D_GetMaxLinearCorrection();
void ScriptPhysics2D_SetMaxLinearCorrection(float value);
float ScriptPhysics2D_GetMaxAngularCorrection();
void ScriptPhysics2D_SetMaxAngularCorrection(float value);
float ScriptPhysics2D_GetMaxTranslationSpeed();
void ScriptPhysics2D_SetMaxTranslationSpeed(float value);
float ScriptPhysics2D_GetMaxRotationSpeed();
void ScriptPhysics2D_SetMaxRotationSpeed(float value);
float ScriptPhysics2D_GetBaumgarteScale();
void ScriptPhysics2D_SetBaumgarteScale(float value);
float ScriptPhysics2D_GetBaumgarteTOIScale();
void ScriptPhysics2D_SetBaumgarteTOIScale(float value);
float ScriptPhysics2D_GetTimeToSleep();
void ScriptPhysics2D_SetTimeToSleep(float value);
float ScriptPhysics2D_GetLinearSleepTolerance();
void ScriptPhysics2D_SetLinearSleepTolerance(float value);
float ScriptPhysics2D_GetAngularSleepTolerance();
void ScriptPhysics2D_SetAngularSleepTolerance(float value);
// The never-null promise above is for receivers; collider1 and collider2 are ordinary arguments
// and fall outside it. Collider2D::Deactivate asks the manager to remove the collider's ignored
// pairs, so a pair set here should not be relied on after one of its colliders has been
// deactivated.
void ScriptPhysics2D_IgnoreCollision(Collider2D* collider1, Collider2D* collider2, bool ignore);
bool ScriptPhysics2D_GetIgnoreCollision(Collider2D* collider1, Collider2D* collider2);
// Names two single layers, unlike the layerMask of the queries, which can select several at once;
// the two kinds of int must not be swapped.
void ScriptPhysics2D_IgnoreLayerCollision(int layer1, int layer2, bool ignore);
bool ScriptPhysics2D_GetIgnoreLayerCollision(int layer1, int layer2);

// The single-hit form returns void and answers through hit, whose storage belongs to the caller. A
// miss therefore has no return value of its own and can be told only from the record's contents.
void ScriptPhysics2D_Linecast(const Vector2f* start, const Vector2f* end, int layerMask, float minDepth, float maxDepth,
                              ScriptingRaycastHit2D* hit);
// The result is one managed array, so its length is the only count the script receives.
ScriptingArrayPtr ScriptPhysics2D_LinecastAll(const Vector2f* start, const Vector2f* end, int layerMask, float minDepth, float maxDepth);
// The script owns results and can reuse it from call to call. A managed array cannot change its
// length, so the int result is what can tell the script how much of the array belongs to this
// query.
int ScriptPhysics2D_LinecastNonAlloc(const Vector2f* start, const Vector2f* end, ScriptingArrayPtr results, int layerMask, float minDepth,
                                     float maxDepth);
void ScriptPhysics2D_Raycast(const Vector2f* origin, const Vector2f* direction, float distance, int layerMask, float minDepth,
                             float maxDepth, ScriptingRaycastHit2D* hit);
ScriptingArrayPtr ScriptPhysics2D_RaycastAll(const Vector2f* origin, const Vector2f* direction, float distance, int layerMask,
                                             float minDepth, float maxDepth);
// Here results stands between direction and distance, whereas RaycastAll has distance straight
// after direction. The same shift occurs in the circle and box casts, so an argument list cannot
// be copied from one form to the other.
int ScriptPhysics2D_RaycastNonAlloc(const Vector2f* origin, const Vector2f* direction, ScriptingArrayPtr results, float distance,
                                    int layerMask, float minDepth, float maxDepth);
void ScriptPhysics2D_CircleCast(const Vector2f* origin, float radius, const Vector2f* direction, float distance, int layerMask,
                                float minDepth, float maxDepth, ScriptingRaycastHit2D* hit);
ScriptingArrayPtr ScriptPhysics2D_CircleCastAll(const Vector2f* origin, float radius, const Vector2f* direction, float distance,
                                                int layerMask, float minDepth, float maxDepth);
int ScriptPhysics2D_CircleCastNonAlloc(const Vector2f* origin, float radius, const Vector2f* direction, ScriptingArrayPtr results,
                                       float distance, int layerMask, float minDepth, float maxDepth);
void ScriptPhysics2D_BoxCast(const Vector2f* origin, const Vector2f* size, float angle, const Vector2f* direction, float distance,
                             int layerMask, float minDepth, float maxDepth, ScriptingRaycastHit2D* hit);
ScriptingArrayPtr ScriptPhysics2D_BoxCastAll(const Vector2f* origin, const Vector2f* size, float angle, const Vector2f* direction,
                                             float distance, int layerMask, float minDepth, float maxDepth);
int ScriptPhysics2D_BoxCastNonAlloc(const Vector2f* origin, const Vector2f* size, float angle, const Vector2f* direction,
                                    ScriptingArrayPtr results, float distance, int layerMask, float minDepth, float maxDepth);
// The ray intersection forms take no minDepth or maxDepth, unlike the other casts; only distance
// and layerMask limit them.
void ScriptPhysics2D_GetRayIntersection(const Ray* ray, float distance, int layerMask, ScriptingRaycastHit2D* hit);
ScriptingArrayPtr ScriptPhysics2D_GetRayIntersectionAll(const Ray* ray, float distance, int layerMask);
int ScriptPhysics2D_GetRayIntersectionNonAlloc(const Ray* ray, ScriptingArrayPtr results, float distance, int layerMask);
// An overlap has no normal, distance or fraction to report, so the single form returns the
// collider itself instead of filling a hit record. It is a native pointer, which leaves the
// conversion to a script object to the binding.
Collider2D* ScriptPhysics2D_OverlapPoint(const Vector2f* point, int layerMask, float minDepth, float maxDepth);
ScriptingArrayPtr ScriptPhysics2D_OverlapPointAll(const Vector2f* point, int layerMask, float minDepth, float maxDepth);
int ScriptPhysics2D_OverlapPointNonAlloc(const Vector2f* point, ScriptingArrayPtr results, int layerMask, float minDepth, float maxDepth);
Collider2D* ScriptPhysics2D_OverlapCircle(const Vector2f* point, float radius, int layerMask, float minDepth, float maxDepth);
ScriptingArrayPtr ScriptPhysics2D_OverlapCircleAll(const Vector2f* point, float radius, int layerMask, float minDepth, float maxDepth);
int ScriptPhysics2D_OverlapCircleNonAlloc(const Vector2f* point, float radius, ScriptingArrayPtr results, int layerMask, float minDepth,
                                          float maxDepth);
Collider2D* ScriptPhysics2D_OverlapArea(const Vector2f* pointA, const Vector2f* pointB, int layerMask, float minDepth, float maxDepth);
ScriptingArrayPtr ScriptPhysics2D_OverlapAreaAll(const Vector2f* pointA, const Vector2f* pointB, int layerMask, float minDepth,
                                                 float maxDepth);
int ScriptPhysics2D_OverlapAreaNonAlloc(const Vector2f* pointA, const Vector2f* pointB, ScriptingArrayPtr results, int layerMask,
                                        float minDepth, float maxDepth);

// OrbelEngine.Rigidbody2D
bool ScriptRigidbody2D_IsSleeping(Rigidbody2D* self);
bool ScriptRigidbody2D_IsAwake(Rigidbody2D* self);
void ScriptRigidbody2D_Sleep(Rigidbody2D* self);
void ScriptRigidbody2D_WakeUp(Rigidbody2D* self);
void ScriptRigidbody2D_MovePosition(Rigidbody2D* self, const Vector2f* position);
void ScriptRigidbody2D_MoveRotation(Rigidbody2D* self, float angle);
// The force mode crosses as a plain int, so the compiler cannot catch a value outside the managed
// enumeration.
void ScriptRigidbody2D_AddForce(Rigidbody2D* self, const Vector2f* force, int mode);
void ScriptRigidbody2D_AddRelativeForce(Rigidbody2D* self, const Vector2f* relativeForce, int mode);
void ScriptRigidbody2D_AddForceAtPosition(Rigidbody2D* self, const Vector2f* force, const Vector2f* position, int mode);
void ScriptRigidbody2D_AddTorque(Rigidbody2D* self, float torque, int mode);
// From here to GetRelativePointVelocity the answer is written through value, not returned. The
// input is a separate const pointer, so the caller's own vector is not changed through it.
void ScriptRigidbody2D_GetPoint(Rigidbody2D* self, const Vector2f* point, Vector2f* value);
void ScriptRigidbody2D_GetRelativePoint(Rigidbody2D* self, const Vector2f* relativePoint, Vector2f* value);
void ScriptRigidbody2D_GetVector(Rigidbody2D* self, const Vector2f* vector, Vector2f* value);
void ScriptRigidbody2D_GetRelativeVector(Rigidbody2D* self, const Vector2f* relativeVector, Vector2f* value);
void ScriptRigidbody2D_GetPointVelocity(Rigidbody2D* self, const Vector2f* point, Vector2f* value);
void ScriptRigidbody2D_GetRelativePointVelocity(Rigidbody2D* self, const Vector2f* relativePoint, Vector2f* value);

// OrbelEngine.Collider2D
bool ScriptCollider2D_OverlapPoint(Collider2D* self, const Vector2f* point);
PhysicsMaterial2D* ScriptCollider2D_GetSharedMaterial(Collider2D* self);
// A material is not linked to the fixtures: Collider2D::CreateFixtures copies friction and
// bounciness into each one as it builds it, and falls back to the settings' default material when
// the collider has none.
void ScriptCollider2D_SetSharedMaterial(Collider2D* self, PhysicsMaterial2D* material);

// OrbelEngine.PhysicsMaterial2D: a new material of the name, bound to the script's new object.
void ScriptPhysicsMaterial2D_Create(ScriptingObjectPtr self, const std::string& name);
