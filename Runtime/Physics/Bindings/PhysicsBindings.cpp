/*
 * Carries script calls into the native physics objects and turns native results back into script
 * values. Calls arrive with native pointers or script objects, vectors by pointer, and are
 * forwarded to the physics manager or to the component itself. Hits travel the other way: a native
 * record is copied field by field into a script struct or array element, which is allowed only
 * after the script class has been found to have the same layout as the C++ struct. Two converters
 * for collision and controller messages are registered during static initialization and run later
 * through function pointers. A missing physics manager is tolerated throughout, giving zero, false
 * or empty answers and ignored setters.
 */
#include "Physics/Bindings/PhysicsBindings.h"

#include "Physics/BoxCollider.h"
#include "Physics/CapsuleCollider.h"
#include "Physics/CharacterController.h"
#include "Physics/ConstantForce.h"
#include "Physics/InteractiveCloth.h"
#include "Physics/Joint.h"
#include "Physics/MeshCollider.h"
#include "Physics/PhysicMaterial.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/PhysicsReports.h"
#include "Physics/RaycastCollider.h"
#include "Physics/RaycastHit.h"
#include "Physics/SkinnedCloth.h"
#include "Physics/Rigidbody.h"
#include "Physics/SphereCollider.h"
#include "Physics/WheelCollider.h"

#include "Meshes/Mesh.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/ClassRegistry.h"

#include <cstddef>
#include <cstring>

namespace
{
// A direction this long or shorter counts as no direction at all, and the casts that test it
// answer with no hit.
const float kShortestDirection = 1e-5f;

// Fetched again at each use and may be null, so callers test it before dereferencing.
PhysicsManager* Manager()
{
    return GetPhysicsManagerPtr();
}

// The result can be null when the script class is not available; callers check it before creating
// objects or arrays of it.
ScriptingClassPtr CommonClass(CommonScriptingEntry entry)
{
    return GetScriptingHost().common.Class(entry);
}

// Pairs a script field name with the byte offset its C++ counterpart has, as input to
// ValueTypeMatches.
struct FieldCheck
{
    const char* name;
    size_t offset;
};

// Compares the unboxed size first and then each listed field's offset within the value. One field
// that is absent or sits elsewhere fails the whole type, because the structs are written through a
// C++ pointer straight into script memory. Fields that are not listed go unnoticed unless they
// change the size.
bool ValueTypeMatches(ScriptingClassPtr klass, size_t size, std::initializer_list<FieldCheck> fields)
{
    if (klass == nullptr || size_t(ScriptingClassGetValueSize(klass)) != size)
        return false;
    for (const FieldCheck& field : fields)
        if (ScriptingClassGetValueFieldOffset(klass, field.name) != int(field.offset))
            return false;
    return true;
}

// Keeps null away from ObjectToScriptingObject, so a hit or joint without an object shows up in
// scripts as null.
ScriptingObjectPtr Wrap(Object* object)
{
    return object != nullptr ? ObjectToScriptingObject(object) : nullptr;
}

// The target must be memory whose layout has been confirmed by ScriptPhysicsLayoutsMatch. Plain
// values are assigned directly, while the collider is a script reference and goes through
// ScriptingStoreObjectReference.
void StoreHit(ScriptingRaycastHit& to, const RaycastHit& from)
{
    to.point = from.point;
    to.normal = from.normal;
    to.faceID = from.faceID;
    to.distance = from.distance;
    to.uv = from.uv;
    ScriptingStoreObjectReference(&to.collider, Wrap(from.collider));
}

// Returns null when the hit class is missing or its layout differs, but a zero-length array when
// there are simply no hits. The two cases mean different things to a caller.
ScriptingArrayPtr HitsToScriptArray(const RaycastHits& hits)
{
    ScriptingClassPtr klass = CommonClass(kCommonRaycastHit);
    if (klass == nullptr || !ScriptPhysicsLayoutsMatch())
        return nullptr;
    ScriptingArrayPtr array = ScriptingArrayNew(klass, int(hits.size()));
    // Elements are value types, so each one is filled in place at its address. The stride passed
    // is the C++ struct size, which is correct because the layout check above includes the size.
    for (size_t i = 0; i < hits.size(); ++i)
        StoreHit(*static_cast<ScriptingRaycastHit*>(ScriptingArrayElementAddress(array, int(i), sizeof(ScriptingRaycastHit))), hits[i]);
    return array;
}

// Starts an out hit with no collider.
bool ClearHit(ScriptingRaycastHit* hit)
{
    // A false result makes the casting functions stop before any query, so a script whose struct
    // does not match never has its memory written.
    if (hit == nullptr || !ScriptPhysicsLayoutsMatch())
        return false;
    // Clearing first means a cast that later misses leaves no collider from an earlier call in the
    // caller's struct. The other fields keep their old values.
    ScriptingStoreObjectReference(&hit->collider, nullptr);
    return true;
}

// Does not test out for null, so ClearHit must have succeeded on it beforehand. Callers fill hit
// inside the same argument list that yields found; this works because hit is a reference and is
// read only once the body runs.
bool AnswerHit(bool found, const RaycastHit& hit, ScriptingRaycastHit* out)
{
    if (found)
        StoreHit(*out, hit);
    return found;
}

// The comparison is strict: a direction of (0, 0, 0.000001) is rejected and (0, 0, 0.001)
// accepted. A direction containing NaN is rejected too, since a comparison with NaN is false.
bool LongEnough(const Vector3f& direction)
{
    return Magnitude(direction) > kShortestDirection;
}

// Copies the direction as given, without normalizing it.
Ray RayOf(const Vector3f* origin, const Vector3f* direction)
{
    return {*origin, *direction};
}

// The managed Collision of a record, as its receiver sees the other party.
void* ConvertCollision(const CollisionRecord& record)
{
    ScriptingClassPtr collisionClass = CommonClass(kCommonCollision);
    ScriptingClassPtr contactClass = CommonClass(kCommonContactPoint);
    // This check also proves that the four m_ fields of the collision class exist, so the offsets
    // looked up further down need no test of their own.
    if (collisionClass == nullptr || contactClass == nullptr || !ScriptPhysicsLayoutsMatch())
        return nullptr;
    // A record is stored from the first party's side. When it is reversed, the receiver is the
    // second party, so the other body and collider are number 0, the contact normals flip and each
    // contact's two colliders trade places.
    const bool toSecond = record.reversed != 0;
    Rigidbody* body = toSecond ? record.rigidbody0 : record.rigidbody1;
    Collider* collider = toSecond ? record.collider0 : record.collider1;
    // The sign change falls on the unreversed case: a stored velocity of (0, -3, 0) is given as
    // (0, 3, 0) when reversed is 0, and stays (0, -3, 0) when it is set.
    const Vector3f velocity = toSecond ? record.relativeVelocity : record.relativeVelocity * -1.0f;
    // A record without contacts still gets an array, of length zero, so m_Contacts is not null for
    // that reason.
    ScriptingArrayPtr contacts = ScriptingArrayNew(contactClass, record.contactCount);
    for (int i = 0; i < record.contactCount; ++i)
    {
        const ContactPointRecord& point = record.contacts[i];
        ScriptingContactPoint& to = *static_cast<ScriptingContactPoint*>(ScriptingArrayElementAddress(contacts, i, sizeof(ScriptingContactPoint)));
        to.point = point.point;
        to.normal = toSecond ? point.normal * -1.0f : point.normal;
        ScriptingStoreObjectReference(&to.thisCollider, Wrap(toSecond ? point.otherCollider : point.thisCollider));
        ScriptingStoreObjectReference(&to.otherCollider, Wrap(toSecond ? point.thisCollider : point.otherCollider));
    }
    ScriptingObjectPtr collision = ScriptingObjectNew(collisionClass);
    // Collision is a script class rather than a value type, so the offsets here count from the
    // start of the object, unlike the unboxed offsets that ValueTypeMatches compares.
    char* base = reinterpret_cast<char*>(collision);
    std::memcpy(base + ScriptingClassGetFieldOffset(collisionClass, "m_RelativeVelocity"), &velocity, sizeof(velocity));
    ScriptingStoreObjectReference(base + ScriptingClassGetFieldOffset(collisionClass, "m_Rigidbody"), Wrap(body));
    ScriptingStoreObjectReference(base + ScriptingClassGetFieldOffset(collisionClass, "m_Collider"), Wrap(collider));
    ScriptingStoreObjectReference(base + ScriptingClassGetFieldOffset(collisionClass, "m_Contacts"), reinterpret_cast<ScriptingObjectPtr>(contacts));
    return collision;
}

// Collision messages to scripts are converted here once the bindings are linked in.
struct InstallCollisionConverter
{
    InstallCollisionConverter() { SetCollisionConverter(&ConvertCollision); }
};
// Exists for the side effect of its constructor. That runs during static initialization and stores
// just a function pointer; the scripting host is first consulted when a collision is actually
// converted.
const InstallCollisionConverter kInstallCollisionConverter;

// Whether the managed WheelGroundHit has the fields of ScriptingWheelHit at the same places;
// logged once when not, and then no ground hit reaches scripts.
bool WheelHitLayoutMatches()
{
    // The verdict is remembered per class pointer. If the lookup later yields another class, for
    // instance after scripts are reloaded, the comparison runs again and may log again. While the
    // class is null, the initial false is returned without a message.
    static ScriptingClassPtr checked = nullptr;
    static bool matches = false;
    ScriptingClassPtr klass = GetScriptingHost().assemblies.FindEngineClass("WheelGroundHit", true);
    if (klass == checked)
        return matches;
    checked = klass;
    matches = ValueTypeMatches(klass, sizeof(ScriptingWheelHit),
                               {{"m_Point", offsetof(ScriptingWheelHit, point)},
                                {"m_Normal", offsetof(ScriptingWheelHit, normal)},
                                {"m_ForwardDirection", offsetof(ScriptingWheelHit, forwardDirection)},
                                {"m_SidewaysDirection", offsetof(ScriptingWheelHit, sidewaysDirection)},
                                {"m_Force", offsetof(ScriptingWheelHit, force)},
                                {"m_ForwardSlip", offsetof(ScriptingWheelHit, forwardSlip)},
                                {"m_SidewaysSlip", offsetof(ScriptingWheelHit, sidewaysSlip)},
                                {"m_Collider", offsetof(ScriptingWheelHit, collider)}});
    // A class that could not be found is not reported here; the message is for one that exists
    // with different fields.
    if (!matches && klass != nullptr)
        ScriptingLog("The script WheelGroundHit does not have the engine's layout; wheel ground hits are not given to scripts.",
                     kScriptingLogErrorNoStackTrace);
    return matches;
}

// The managed ControllerColliderHit of a controller's hit.
void* ConvertControllerHit(CharacterController& controller, const ControllerHitRecord& hit)
{
    // Fields are located by name at run time, so this class needs no matching C++ struct and does
    // not depend on ScriptPhysicsLayoutsMatch.
    ScriptingClassPtr klass = CommonClass(kCommonControllerColliderHit);
    if (klass == nullptr)
        return nullptr;
    static const char* const kFields[] = {"m_Controller", "m_Collider", "m_Point", "m_Normal", "m_MoveDirection", "m_MoveLength"};
    // All six names are tested before the object is created. A negative offset used below would
    // write in front of the field area, and returning early also avoids handing out a half-filled
    // object.
    for (const char* field : kFields)
        if (ScriptingClassGetFieldOffset(klass, field) < 0)
            return nullptr;
    ScriptingObjectPtr object = ScriptingObjectNew(klass);
    char* base = reinterpret_cast<char*>(object);
    // Copies raw bytes, so it suits plain values only; the two object references are stored
    // separately through ScriptingStoreObjectReference.
    auto store = [&](const char* field, const void* value, size_t size) {
        std::memcpy(base + ScriptingClassGetFieldOffset(klass, field), value, size);
    };
    ScriptingStoreObjectReference(base + ScriptingClassGetFieldOffset(klass, "m_Controller"), Wrap(&controller));
    ScriptingStoreObjectReference(base + ScriptingClassGetFieldOffset(klass, "m_Collider"), Wrap(hit.collider));
    store("m_Point", &hit.point, sizeof(hit.point));
    store("m_Normal", &hit.normal, sizeof(hit.normal));
    store("m_MoveDirection", &hit.moveDirection, sizeof(hit.moveDirection));
    store("m_MoveLength", &hit.moveLength, sizeof(hit.moveLength));
    return object;
}

struct InstallControllerHitConverter
{
    InstallControllerHitConverter() { SetControllerHitConverter(&ConvertControllerHit); }
};
// Registers the controller hit converter in the same way as the collision one, through its
// constructor at static initialization.
const InstallControllerHitConverter kInstallControllerHitConverter;
} // namespace

// Gatekeeper for writing hits and contacts into script memory. RaycastHit and ContactPoint must
// agree with their C++ structs in size and offsets, whereas Collision only has to contain the
// named fields, because it is filled by looked-up offset. One mismatch disables all three
// together.
bool ScriptPhysicsLayoutsMatch()
{
    static ScriptingClassPtr checkedHit = nullptr, checkedContact = nullptr, checkedCollision = nullptr;
    static bool matches = false;
    ScriptingClassPtr hit = CommonClass(kCommonRaycastHit);
    ScriptingClassPtr contact = CommonClass(kCommonContactPoint);
    ScriptingClassPtr collision = CommonClass(kCommonCollision);
    // Called for each hit query, so the result is cached against the three class pointers. A
    // change in any one of them forces a new comparison; with all three still null, the initial
    // false is returned.
    if (hit == checkedHit && contact == checkedContact && collision == checkedCollision)
        return matches;
    checkedHit = hit;
    checkedContact = contact;
    checkedCollision = collision;
    matches = ValueTypeMatches(hit, sizeof(ScriptingRaycastHit),
                               {{"m_Point", offsetof(ScriptingRaycastHit, point)},
                                {"m_Normal", offsetof(ScriptingRaycastHit, normal)},
                                {"m_FaceID", offsetof(ScriptingRaycastHit, faceID)},
                                {"m_Distance", offsetof(ScriptingRaycastHit, distance)},
                                {"m_UV", offsetof(ScriptingRaycastHit, uv)},
                                {"m_Collider", offsetof(ScriptingRaycastHit, collider)}}) &&
              ValueTypeMatches(contact, sizeof(ScriptingContactPoint),
                               {{"m_Point", offsetof(ScriptingContactPoint, point)},
                                {"m_Normal", offsetof(ScriptingContactPoint, normal)},
                                {"m_ThisCollider", offsetof(ScriptingContactPoint, thisCollider)},
                                {"m_OtherCollider", offsetof(ScriptingContactPoint, otherCollider)}}) &&
              collision != nullptr;
    // The test of matches comes first so that a null collision class, which has already made it
    // false, is not asked for field offsets.
    for (const char* field : {"m_RelativeVelocity", "m_Rigidbody", "m_Collider", "m_Contacts"})
        matches = matches && ScriptingClassGetFieldOffset(collision, field) >= 0;
    // Logged once per set of classes, because later calls with the same pointers return from the
    // cache above. Nothing is logged while RaycastHit itself is absent.
    if (!matches && hit != nullptr)
        ScriptingLog("The script RaycastHit, ContactPoint or Collision does not have the engine's layout; physics hits are not given to scripts.",
                     kScriptingLogErrorNoStackTrace);
    return matches;
}

// ---- OrbelEngine.Physics

Vector3f ScriptPhysics_GetGravity()
{
    return Manager() != nullptr ? Manager()->GetGravity() : Vector3f{0.0f, 0.0f, 0.0f};
}

void ScriptPhysics_SetGravity(const Vector3f* value)
{
    if (Manager() != nullptr)
        Manager()->SetGravity(*value);
}

// Generates a getter and setter pair per setting. Without a manager the getter returns TYPE(),
// which is 0 for both float and int, and the setter drops the value.
#define ORBEL_PHYSICS_SETTING(TYPE, NAME)                       \
    TYPE ScriptPhysics_Get##NAME()                              \
    {                                                           \
        return Manager() != nullptr ? Manager()->Get##NAME() : TYPE(); \
    }                                                           \
    void ScriptPhysics_Set##NAME(TYPE value)                    \
    {                                                           \
        if (Manager() != nullptr)                               \
            Manager()->Set##NAME(value);                        \
    }
ORBEL_PHYSICS_SETTING(float, MinPenetrationForPenalty)
ORBEL_PHYSICS_SETTING(float, BounceThreshold)
ORBEL_PHYSICS_SETTING(float, SleepVelocity)
ORBEL_PHYSICS_SETTING(float, SleepAngularVelocity)
ORBEL_PHYSICS_SETTING(float, MaxAngularVelocity)
ORBEL_PHYSICS_SETTING(int, SolverIterationCount)
#undef ORBEL_PHYSICS_SETTING

bool ScriptPhysics_Raycast(const Vector3f* origin, const Vector3f* direction, ScriptingRaycastHit* hit, float distance, int layerMask)
{
    // The order matters: the out hit is cleared before the direction is judged, so even a rejected
    // direction leaves the collider null.
    if (!ClearHit(hit) || !LongEnough(*direction) || Manager() == nullptr)
        return false;
    RaycastHit found;
    return AnswerHit(Manager()->Raycast(RayOf(origin, direction), distance, found, layerMask), found, hit);
}

bool ScriptPhysics_CapsuleCast(const Vector3f* point1, const Vector3f* point2, float radius, const Vector3f* direction,
                               ScriptingRaycastHit* hit, float distance, int layerMask)
{
    if (!ClearHit(hit) || !LongEnough(*direction) || Manager() == nullptr)
        return false;
    RaycastHit found;
    return AnswerHit(Manager()->CapsuleCast(*point1, *point2, radius, *direction, distance, found, layerMask), found, hit);
}

bool ScriptPhysics_RaycastTest(const Vector3f* origin, const Vector3f* direction, float distance, int layerMask)
{
    // Needs no hit struct, so it works regardless of the script layout check.
    return LongEnough(*direction) && Manager() != nullptr && Manager()->RaycastTest(RayOf(origin, direction), distance, layerMask);
}

ScriptingArrayPtr ScriptPhysics_RaycastAll(const Vector3f* origin, const Vector3f* direction, float distance, int layerMask)
{
    // Unusable input still goes through HitsToScriptArray, so the script receives an empty array
    // rather than null as long as the layouts match.
    if (!LongEnough(*direction) || Manager() == nullptr)
        return HitsToScriptArray(RaycastHits());
    return HitsToScriptArray(Manager()->RaycastAll(RayOf(origin, direction), distance, layerMask));
}

ScriptingArrayPtr ScriptPhysics_OverlapSphere(const Vector3f* position, float radius, int layerMask)
{
    // Colliders are returned as object references rather than structs, so only the class is
    // required here, not matching layouts. No class gives null, while no manager gives an empty
    // array.
    ScriptingClassPtr klass = CommonClass(kCommonCollider);
    if (klass == nullptr)
        return nullptr;
    if (Manager() == nullptr)
        return ScriptingArrayNew(klass, 0);
    const auto& colliders = Manager()->OverlapSphere(*position, radius, layerMask);
    ScriptingArrayPtr array = ScriptingArrayNew(klass, int(colliders.size()));
    for (size_t i = 0; i < colliders.size(); ++i)
        ScriptingArraySetObjectElement(array, int(i), Wrap(colliders[i]));
    return array;
}

ScriptingArrayPtr ScriptPhysics_CapsuleCastAll(const Vector3f* point1, const Vector3f* point2, float radius,
                                               const Vector3f* direction, float distance, int layerMask)
{
    if (!LongEnough(*direction) || Manager() == nullptr)
        return HitsToScriptArray(RaycastHits());
    return HitsToScriptArray(Manager()->CapsuleCastAll(*point1, *point2, radius, *direction, distance, layerMask));
}

bool ScriptPhysics_CheckSphere(const Vector3f* position, float radius, int layerMask)
{
    return Manager() != nullptr && Manager()->CheckSphere(*position, radius, layerMask);
}

bool ScriptPhysics_CheckCapsule(const Vector3f* start, const Vector3f* end, float radius, int layerMask)
{
    return Manager() != nullptr && Manager()->CheckCapsule(*start, *end, radius, layerMask);
}

void ScriptPhysics_IgnoreCollision(ScriptingObjectPtr collider1, ScriptingObjectPtr collider2, bool ignore)
{
    // Both objects are resolved before the manager is looked at, so a null or destroyed collider
    // raises the exception even when no manager exists.
    Collider* first = ScriptingObjectToNative<Collider>(collider1);
    Collider* second = ScriptingObjectToNative<Collider>(collider2);
    if (first == nullptr || second == nullptr)
    {
        RaiseNullReferenceExceptionEmpty();
        return;
    }
    if (Manager() != nullptr)
        Manager()->IgnoreCollision(*first, *second, ignore);
}

void ScriptPhysics_IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (Manager() != nullptr)
        Manager()->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool ScriptPhysics_GetIgnoreLayerCollision(int layer1, int layer2)
{
    return Manager() != nullptr && Manager()->GetIgnoreLayerCollision(layer1, layer2);
}

Vector2f ScriptPhysics_CalculateRaycastTexCoord(ScriptingObjectPtr collider, const Vector2f* uv, const Vector3f* point, int face,
                                                int textureChannel)
{
    // The face index becomes unsigned on the way: 5 stays 5, while -1 arrives as 4294967295.
    return CalculateRaycastTexCoord(ScriptingObjectToNative<Collider>(collider), *uv, *point, uint32_t(face), textureChannel);
}

// ---- OrbelEngine.Rigidbody

#define ORBEL_VECTOR_ACCESSORS(PREFIX, CLASS, TYPE, NAME, GET, SET) \
    TYPE PREFIX##_Get##NAME(CLASS* self)                            \
    {                                                               \
        return self->GET;                                           \
    }                                                               \
    void PREFIX##_Set##NAME(CLASS* self, const TYPE* value)         \
    {                                                               \
        self->SET(*value);                                          \
    }
// Each line expands to a getter returning by value and a setter reading through a pointer; self
// and value must be non-null. SET is pasted directly before (*value), so it can be a method name
// or an assignment: "m_Force =" yields self->m_Force =(*value), which lets plain fields share the
// macro with real setters.
ORBEL_VECTOR_ACCESSORS(ScriptRigidbody, Rigidbody, Vector3f, Velocity, GetVelocity(), SetVelocity)
ORBEL_VECTOR_ACCESSORS(ScriptRigidbody, Rigidbody, Vector3f, AngularVelocity, GetAngularVelocity(), SetAngularVelocity)
ORBEL_VECTOR_ACCESSORS(ScriptRigidbody, Rigidbody, Vector3f, CenterOfMass, GetCenterOfMass(), SetCenterOfMass)
ORBEL_VECTOR_ACCESSORS(ScriptRigidbody, Rigidbody, Quaternionf, InertiaTensorRotation, GetInertiaTensorRotation(), SetInertiaTensorRotation)
ORBEL_VECTOR_ACCESSORS(ScriptRigidbody, Rigidbody, Vector3f, InertiaTensor, GetInertiaTensor(), SetInertiaTensor)
ORBEL_VECTOR_ACCESSORS(ScriptRigidbody, Rigidbody, Vector3f, Position, GetPosition(), SetPosition)
ORBEL_VECTOR_ACCESSORS(ScriptRigidbody, Rigidbody, Quaternionf, Rotation, GetRotation(), SetRotation)
ORBEL_VECTOR_ACCESSORS(ScriptConstantForce, ConstantForce, Vector3f, Force, m_Force, m_Force =)
ORBEL_VECTOR_ACCESSORS(ScriptConstantForce, ConstantForce, Vector3f, RelativeForce, m_RelativeForce, m_RelativeForce =)
ORBEL_VECTOR_ACCESSORS(ScriptConstantForce, ConstantForce, Vector3f, Torque, m_Torque, m_Torque =)
ORBEL_VECTOR_ACCESSORS(ScriptConstantForce, ConstantForce, Vector3f, RelativeTorque, m_RelativeTorque, m_RelativeTorque =)
ORBEL_VECTOR_ACCESSORS(ScriptBoxCollider, BoxCollider, Vector3f, Center, GetCenter(), SetCenter)
ORBEL_VECTOR_ACCESSORS(ScriptBoxCollider, BoxCollider, Vector3f, Size, GetSize(), SetSize)
ORBEL_VECTOR_ACCESSORS(ScriptSphereCollider, SphereCollider, Vector3f, Center, GetCenter(), SetCenter)
ORBEL_VECTOR_ACCESSORS(ScriptCapsuleCollider, CapsuleCollider, Vector3f, Center, GetCenter(), SetCenter)
ORBEL_VECTOR_ACCESSORS(ScriptRaycastCollider, RaycastCollider, Vector3f, Center, GetCenter(), SetCenter)
ORBEL_VECTOR_ACCESSORS(ScriptPhysicMaterial, PhysicMaterial, Vector3f, FrictionDirection2, GetFrictionDirection2(), SetFrictionDirection2)

Vector3f ScriptRigidbody_GetWorldCenterOfMass(Rigidbody* self)
{
    return self->GetWorldCenterOfMass();
}

void ScriptRigidbody_SetDensity(Rigidbody* self, float density)
{
    self->SetDensity(density);
}

// Here and in the force and torque functions below, mode is passed on as a plain integer without a
// range check.
void ScriptRigidbody_AddForce(Rigidbody* self, const Vector3f* force, int mode)
{
    self->AddForce(*force, mode);
}

void ScriptRigidbody_AddRelativeForce(Rigidbody* self, const Vector3f* force, int mode)
{
    self->AddRelativeForce(*force, mode);
}

void ScriptRigidbody_AddTorque(Rigidbody* self, const Vector3f* torque, int mode)
{
    self->AddTorque(*torque, mode);
}

void ScriptRigidbody_AddRelativeTorque(Rigidbody* self, const Vector3f* torque, int mode)
{
    self->AddRelativeTorque(*torque, mode);
}

void ScriptRigidbody_AddForceAtPosition(Rigidbody* self, const Vector3f* force, const Vector3f* position, int mode)
{
    self->AddForceAtPosition(*force, *position, mode);
}

void ScriptRigidbody_AddExplosionForce(Rigidbody* self, float force, const Vector3f* position, float radius, float upwardsModifier, int mode)
{
    self->AddExplosionForce(force, *position, radius, upwardsModifier, mode);
}

Vector3f ScriptRigidbody_ClosestPointOnBounds(Rigidbody* self, const Vector3f* position)
{
    Vector3f point = {0.0f, 0.0f, 0.0f};
    // Required by the native signature as an output; scripts get only the point.
    float sqrDistance;
    self->ClosestPointOnBounds(*position, point, sqrDistance);
    return point;
}

Vector3f ScriptRigidbody_GetRelativePointVelocity(Rigidbody* self, const Vector3f* point)
{
    return self->GetRelativePointVelocity(*point);
}

Vector3f ScriptRigidbody_GetPointVelocity(Rigidbody* self, const Vector3f* point)
{
    return self->GetPointVelocity(*point);
}

void ScriptRigidbody_MovePosition(Rigidbody* self, const Vector3f* position)
{
    self->MovePosition(*position);
}

void ScriptRigidbody_MoveRotation(Rigidbody* self, const Quaternionf* rotation)
{
    self->MoveRotation(*rotation);
}

void ScriptRigidbody_Sleep(Rigidbody* self)
{
    self->Sleep();
}

bool ScriptRigidbody_IsSleeping(Rigidbody* self)
{
    return self->IsSleeping();
}

void ScriptRigidbody_WakeUp(Rigidbody* self)
{
    self->WakeUp();
}

bool ScriptRigidbody_SweepTest(ScriptingObjectPtr self, const Vector3f* direction, ScriptingRaycastHit* hit, float distance)
{
    // These tests precede the lookup of the body, so a too short direction returns false without
    // raising, even for a null body. They also keep a near-zero vector away from Normalize.
    if (!ClearHit(hit) || !LongEnough(*direction))
        return false;
    Rigidbody* body = ScriptingObjectToNative<Rigidbody>(self);
    if (body == nullptr)
    {
        RaiseNullReferenceExceptionEmpty();
        return false;
    }
    RaycastHit found;
    // The sweep receives a unit vector: a script direction of (0, 3, 4) is passed as (0, 0.6,
    // 0.8).
    return AnswerHit(body->SweepTest(Normalize(*direction), distance, found), found, hit);
}

ScriptingArrayPtr ScriptRigidbody_SweepTestAll(ScriptingObjectPtr self, const Vector3f* direction, float distance)
{
    // As in the single sweep, direction is judged first: a too short one gives an empty array, and
    // only then does a missing body raise.
    if (!LongEnough(*direction))
        return HitsToScriptArray(RaycastHits());
    Rigidbody* body = ScriptingObjectToNative<Rigidbody>(self);
    if (body == nullptr)
    {
        RaiseNullReferenceExceptionEmpty();
        return nullptr;
    }
    return HitsToScriptArray(body->SweepTestAll(Normalize(*direction), distance));
}

// ---- OrbelEngine.Collider

ScriptingObjectPtr ScriptCollider_GetAttachedRigidbody(Collider* self)
{
    return Wrap(self->GetAttachedRigidbody());
}

// Reading this property can change the collider. The collider's instance ID is passed so that it
// can be given a material of its own, and that one is assigned back when it differs from the
// current one. Without the assignment, edits made by the script would land on a material the
// collider does not use. ScriptCollider_GetSharedMaterial reads without this step.
ScriptingObjectPtr ScriptCollider_GetMaterial(Collider* self)
{
    PhysicMaterial* shared = self->GetMaterialPPtr().Resolve();
    PhysicMaterial* own = GetInstantiatedPhysicMaterial(shared, self->GetInstanceID());
    if (own != shared)
        self->SetMaterial(PPtr<PhysicMaterial>(own));
    return Wrap(own);
}

ScriptingObjectPtr ScriptCollider_GetSharedMaterial(Collider* self)
{
    return Wrap(self->GetMaterialPPtr().Resolve());
}

void ScriptCollider_SetMaterial(Collider* self, ScriptingObjectPtr material)
{
    // The reference is built from the instance ID alone, without resolving the native material; a
    // null script object becomes ID 0. The mesh and connected body setters follow the same
    // pattern.
    self->SetMaterial(PPtr<PhysicMaterial>(material != nullptr ? ScriptingObjectGetInstanceID(material) : 0));
}

ScriptingObjectPtr ScriptMeshCollider_GetSharedMesh(MeshCollider* self)
{
    return Wrap(self->GetSharedMeshPPtr().Resolve());
}

void ScriptMeshCollider_SetSharedMesh(MeshCollider* self, ScriptingObjectPtr mesh)
{
    self->SetSharedMesh(PPtr<Mesh>(mesh != nullptr ? ScriptingObjectGetInstanceID(mesh) : 0));
}

Vector3f ScriptCollider_ClosestPointOnBounds(Collider* self, const Vector3f* position)
{
    Vector3f point = {0.0f, 0.0f, 0.0f};
    float sqrDistance;
    self->ClosestPointOnBounds(*position, point, sqrDistance);
    return point;
}

AABB ScriptCollider_GetBounds(Collider* self)
{
    return self->GetWorldBounds();
}

// Tests this one collider directly, so no manager and no layer mask are involved.
bool ScriptCollider_Raycast(ScriptingObjectPtr collider, const Ray* ray, ScriptingRaycastHit* hit, float distance)
{
    if (!ClearHit(hit))
        return false;
    Collider* native = ScriptingObjectToNative<Collider>(collider);
    if (native == nullptr)
    {
        RaiseNullReferenceExceptionEmpty();
        return false;
    }
    RaycastHit found;
    if (!native->Raycast(*ray, distance, found))
        return false;
    // Must run before the store below, since it also writes a collider reference, which would
    // otherwise replace the caller's own object.
    StoreHit(*hit, found);
    // The hit names the calling script object itself.
    ScriptingStoreObjectReference(&hit->collider, collider);
    return true;
}

// ---- OrbelEngine.PhysicMaterial

void ScriptPhysicMaterial_Create(ScriptingObjectPtr self, const std::string& name)
{
    PhysicMaterial* material =
        static_cast<PhysicMaterial*>(Object::CreateObjectOfClass(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (material == nullptr)
        return;
    // Defaults are set first, then the creation callback runs, then the name is applied. The
    // script object is connected last, so it becomes tied to a material that is already set up. If
    // creation fails, self stays unconnected.
    material->Reset();
    material->OnLoadedOrCreated(kDidCreateFromCode);
    material->SetName(name.c_str());
    if (self != nullptr)
        ConnectScriptingObjectToNative(self, material);
}

// ---- OrbelEngine.WheelCollider

ORBEL_VECTOR_ACCESSORS(ScriptWheelCollider, WheelCollider, Vector3f, Center, GetCenter(), SetCenter)
ORBEL_VECTOR_ACCESSORS(ScriptWheelCollider, WheelCollider, JointSpring, SuspensionSpring, GetSuspensionSpring(), SetSuspensionSpring)
ORBEL_VECTOR_ACCESSORS(ScriptWheelCollider, WheelCollider, WheelFrictionCurve, ForwardFriction, GetForwardFriction(), SetForwardFriction)
ORBEL_VECTOR_ACCESSORS(ScriptWheelCollider, WheelCollider, WheelFrictionCurve, SidewaysFriction, GetSidewaysFriction(), SetSidewaysFriction)

bool ScriptWheelCollider_GetGroundHit(WheelCollider* self, ScriptingWheelHit* hit)
{
    WheelHit found;
    // The ground query runs only once there is a matching struct to receive it. Unlike the ray
    // casts, a false result leaves the caller's struct entirely untouched, including its collider.
    if (hit == nullptr || !WheelHitLayoutMatches() || !self->GetGroundHit(found))
        return false;
    hit->point = found.point;
    hit->normal = found.normal;
    hit->forwardDirection = found.forwardDir;
    hit->sidewaysDirection = found.sidewaysDir;
    hit->force = found.force;
    hit->forwardSlip = found.forwardSlip;
    hit->sidewaysSlip = found.sidewaysSlip;
    ScriptingStoreObjectReference(&hit->collider, Wrap(found.collider));
    return true;
}

// ---- OrbelEngine.CharacterController

bool ScriptCharacterController_SimpleMove(CharacterController* self, const Vector3f* speed)
{
    return self->SimpleMove(*speed);
}

int ScriptCharacterController_Move(CharacterController* self, const Vector3f* motion)
{
    return self->Move(*motion);
}

Vector3f ScriptCharacterController_GetVelocity(CharacterController* self)
{
    return self->GetVelocity();
}

ORBEL_VECTOR_ACCESSORS(ScriptCharacterController, CharacterController, Vector3f, Center, GetCenter(), SetCenter)

#undef ORBEL_VECTOR_ACCESSORS

// ---- OrbelEngine.Joint

ScriptingObjectPtr ScriptJoint_GetConnectedBody(Joint* self)
{
    // An unset or unresolvable connection comes back to the script as null.
    return Wrap(self->GetConnectedBody().Resolve());
}

void ScriptJoint_SetConnectedBody(Joint* self, ScriptingObjectPtr body)
{
    self->SetConnectedBody(PPtr<Rigidbody>(body != nullptr ? ScriptingObjectGetInstanceID(body) : 0));
}

// ---- cloth

void ScriptInteractiveCloth_AddForceAtPosition(InteractiveCloth* self, const Vector3f* force, const Vector3f* position, float radius, int mode)
{
    self->AddForceAtPosition(*force, *position, radius, mode);
}

// Takes native pointers that are already resolved, in contrast to ScriptPhysics_IgnoreCollision,
// which converts script objects itself and raises on null.
void ScriptInteractiveCloth_AttachToCollider(InteractiveCloth* self, Collider* collider, bool tearable, bool twoWay)
{
    self->AttachToCollider(collider, tearable, twoWay);
}

void ScriptInteractiveCloth_DetachFromCollider(InteractiveCloth* self, Collider* collider)
{
    self->DetachFromCollider(collider);
}

void ScriptSkinnedCloth_SetEnabledFading(SkinnedCloth* self, bool enabled, float fadeTime)
{
    self->SetEnabledFading(enabled, fadeTime);
}
