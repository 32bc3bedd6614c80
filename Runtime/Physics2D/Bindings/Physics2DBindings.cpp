#include "Physics2D/Bindings/Physics2DBindings.h"

#include "Physics2D/BoxCollider2D.h"
#include "Physics2D/Collider2D.h"
#include "Physics2D/CollisionListener2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/PhysicsMaterial2D.h"
#include "Physics2D/Rigidbody2D.h"

#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/Object.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstddef>
#include <cstring>

namespace
{
ScriptingObjectPtr Wrap2D(Object* object)
{
    return object != nullptr ? ObjectToScriptingObject(object) : nullptr;
}

// Each field is written at the offset the runtime gives for its name, references through the
// write barrier; a class without the field gets nothing written there.
void StoreVector(char* base, int offset, const Vector2f& value)
{
    if (offset >= 0)
        std::memcpy(base + offset, &value, sizeof(value));
}

void StoreReference(char* base, int offset, ScriptingObjectPtr value)
{
    if (offset >= 0)
        ScriptingStoreObjectReference(base + offset, value);
}

// The managed Collision2D of a queued record, as its receiver sees the other party.
void* ConvertCollision2D(const ColliderPairRecord& record)
{
    ScriptingClassPtr collisionClass = GetScriptingHost().common.Class(kCommonCollision2D);
    ScriptingClassPtr contactClass = GetScriptingHost().common.Class(kCommonContactPoint2D);
    if (collisionClass == nullptr || contactClass == nullptr)
        return nullptr;
    const Collision2DView view = GetCollision2DView(record);
    const int count = record.contactPointCount < 0 ? 0 : (record.contactPointCount > 2 ? 2 : record.contactPointCount);
    ScriptingArrayPtr contacts = ScriptingArrayNew(contactClass, count);
    const int elementSize = ScriptingClassGetValueSize(contactClass);
    for (int i = 0; i < count; ++i)
    {
        char* to = static_cast<char*>(ScriptingArrayElementAddress(contacts, i, elementSize));
        StoreVector(to, ScriptingClassGetValueFieldOffset(contactClass, "m_Point"), record.points[i]);
        StoreVector(to, ScriptingClassGetValueFieldOffset(contactClass, "m_Normal"), view.normal);
        StoreReference(to, ScriptingClassGetValueFieldOffset(contactClass, "m_Collider"), Wrap2D(view.collider));
        StoreReference(to, ScriptingClassGetValueFieldOffset(contactClass, "m_OtherCollider"), Wrap2D(view.ownCollider));
    }
    ScriptingObjectPtr collision = ScriptingObjectNew(collisionClass);
    char* base = reinterpret_cast<char*>(collision);
    StoreReference(base, ScriptingClassGetFieldOffset(collisionClass, "m_Rigidbody"), Wrap2D(view.rigidbody));
    StoreReference(base, ScriptingClassGetFieldOffset(collisionClass, "m_Collider"), Wrap2D(view.collider));
    StoreReference(base, ScriptingClassGetFieldOffset(collisionClass, "m_Contacts"), reinterpret_cast<ScriptingObjectPtr>(contacts));
    StoreVector(base, ScriptingClassGetFieldOffset(collisionClass, "m_RelativeVelocity"), view.relativeVelocity);
    return collision;
}

// 2D collision messages to scripts are converted here once the bindings are linked in.
struct InstallCollision2DConverter
{
    InstallCollision2DConverter() { SetCollision2DConverter(&ConvertCollision2D); }
};
const InstallCollision2DConverter kInstallCollision2DConverter;

Physics2DManager* Manager2D()
{
    return GetPhysics2DManager();
}

// One hit into managed memory: the values as they are, the collider through the write barrier.
void StoreHit2D(ScriptingRaycastHit2D& to, const RaycastHit2D& from)
{
    to.centroid = from.centroid;
    to.point = from.point;
    to.normal = from.normal;
    to.distance = from.distance;
    to.fraction = from.fraction;
    ScriptingStoreObjectReference(&to.collider, Wrap2D(from.collider));
}

// A new RaycastHit2D array of the hits (empty, never null, when there are none).
ScriptingArrayPtr HitsToScriptArray2D(const dynamic_array<RaycastHit2D>& hits)
{
    ScriptingClassPtr klass = GetScriptingHost().common.Class(kCommonRaycastHit2D);
    if (klass == nullptr || !ScriptPhysics2DLayoutMatches())
        return nullptr;
    ScriptingArrayPtr array = ScriptingArrayNew(klass, int(hits.size()));
    for (uint32_t i = 0; i < hits.size(); ++i)
        StoreHit2D(*static_cast<ScriptingRaycastHit2D*>(ScriptingArrayElementAddress(array, int(i), sizeof(ScriptingRaycastHit2D))), hits[i]);
    return array;
}

// The single forms: at most one hit, written over the script's record only when there is one.
template<class Query>
void AnswerHit2D(ScriptingRaycastHit2D* out, Query query)
{
    if (out == nullptr || Manager2D() == nullptr || !ScriptPhysics2DLayoutMatches())
        return;
    RaycastHit2D hit;
    if (query(&hit, 1) == 1)
        StoreHit2D(*out, hit);
}

template<class Query>
ScriptingArrayPtr AnswerAllHits2D(Query query)
{
    dynamic_array<RaycastHit2D> hits(kMemPhysics);
    if (Manager2D() != nullptr)
        query(hits);
    return HitsToScriptArray2D(hits);
}

// The non-allocating forms: the hits of the query limited to the array's length, written from its
// first element on; the elements after them keep what they held. A null array raises.
template<class Query>
int AnswerHitsInto2D(ScriptingArrayPtr results, Query query)
{
    if (results == nullptr)
    {
        RaiseNullReferenceException("The results array is null.");
        return 0;
    }
    const int length = ScriptingArrayLength(results);
    if (length <= 0 || Manager2D() == nullptr || !ScriptPhysics2DLayoutMatches() ||
        ScriptingArrayElementSize(results) != int(sizeof(ScriptingRaycastHit2D)))
        return 0;
    dynamic_array<RaycastHit2D> hits(kMemPhysics);
    hits.resize_uninitialized(uint32_t(length));
    const int count = query(hits.data(), length);
    for (int i = 0; i < count; ++i)
        StoreHit2D(*static_cast<ScriptingRaycastHit2D*>(ScriptingArrayElementAddress(results, i, sizeof(ScriptingRaycastHit2D))),
                   hits[uint32_t(i)]);
    return count;
}

// A new Collider2D array of the colliders' wrappers.
ScriptingArrayPtr CollidersToScriptArray2D(const dynamic_array<Collider2D*>& colliders)
{
    ScriptingClassPtr klass = ClassIDToScriptingClass(Collider2D::kClassID);
    if (klass == nullptr)
        return nullptr;
    ScriptingArrayPtr array = ScriptingArrayNew(klass, int(colliders.size()));
    for (uint32_t i = 0; i < colliders.size(); ++i)
        ScriptingArraySetObjectElement(array, int(i), Wrap2D(colliders[i]));
    return array;
}

// The first colliders into the script's array (its length at most). The array may be one of a
// collider subclass (arrays of classes convert to arrays of their bases): a collider that is not of
// its element class raises ArrayTypeMismatchException, as storing it from a script would.
int CollidersIntoScriptArray2D(const dynamic_array<Collider2D*>& colliders, ScriptingArrayPtr results)
{
    if (results == nullptr)
    {
        RaiseNullReferenceException("The results array is null.");
        return 0;
    }
    const int count = std::min(int(colliders.size()), ScriptingArrayLength(results));
    MonoClass* elementClass = mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(results)));
    for (int i = 0; i < count; ++i)
    {
        ScriptingObjectPtr wrapper = Wrap2D(colliders[uint32_t(i)]);
        if (wrapper != nullptr && !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), elementClass))
        {
            RaiseSystemException("ArrayTypeMismatchException", "A %s does not fit the results array.",
                                 ScriptingClassGetName(ScriptingObjectGetClass(wrapper)));
            return i;
        }
        ScriptingArraySetObjectElement(results, i, wrapper);
    }
    return count;
}

template<class Query>
ScriptingArrayPtr AnswerAllColliders2D(Query query)
{
    dynamic_array<Collider2D*> colliders(kMemPhysics);
    if (Manager2D() != nullptr)
        query(colliders);
    return CollidersToScriptArray2D(colliders);
}

template<class Query>
int AnswerCollidersInto2D(ScriptingArrayPtr results, Query query)
{
    dynamic_array<Collider2D*> colliders(kMemPhysics);
    if (Manager2D() != nullptr && results != nullptr)
        query(colliders);
    return CollidersIntoScriptArray2D(colliders, results);
}
} // namespace

bool ScriptPhysics2DLayoutMatches()
{
    static ScriptingClassPtr checked = nullptr;
    static bool matches = false;
    ScriptingClassPtr hit = GetScriptingHost().common.Class(kCommonRaycastHit2D);
    if (hit == checked)
        return matches;
    checked = hit;
    struct Field
    {
        const char* name;
        size_t offset;
    };
    static const Field kFields[] = {{"m_Centroid", offsetof(ScriptingRaycastHit2D, centroid)},
                                    {"m_Point", offsetof(ScriptingRaycastHit2D, point)},
                                    {"m_Normal", offsetof(ScriptingRaycastHit2D, normal)},
                                    {"m_Distance", offsetof(ScriptingRaycastHit2D, distance)},
                                    {"m_Fraction", offsetof(ScriptingRaycastHit2D, fraction)},
                                    {"m_Collider", offsetof(ScriptingRaycastHit2D, collider)}};
    matches = hit != nullptr && size_t(ScriptingClassGetValueSize(hit)) == sizeof(ScriptingRaycastHit2D);
    for (const Field& field : kFields)
        matches = matches && ScriptingClassGetValueFieldOffset(hit, field.name) == int(field.offset);
    if (!matches && hit != nullptr)
        ScriptingLog("The script RaycastHit2D does not have the engine's layout; 2D hits are not given to scripts.",
                     kScriptingLogErrorNoStackTrace);
    return matches;
}

// ---- OrbelEngine.Physics2D

#define ORBEL_PHYSICS2D_SETTING(TYPE, ARGUMENT, NAME)                   \
    TYPE ScriptPhysics2D_Get##NAME()                                      \
    {                                                                     \
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();    \
        return settings != nullptr ? settings->Get##NAME() : TYPE{};      \
    }                                                                     \
    void ScriptPhysics2D_Set##NAME(ARGUMENT value)                        \
    {                                                                     \
        if (Physics2DSettings* settings = GetPhysics2DSettingsPtr())      \
            settings->Set##NAME(value);                                   \
    }
ORBEL_PHYSICS2D_SETTING(int, int, VelocityIterations)
ORBEL_PHYSICS2D_SETTING(int, int, PositionIterations)
ORBEL_PHYSICS2D_SETTING(Vector2f, const Vector2f&, Gravity)
ORBEL_PHYSICS2D_SETTING(bool, bool, RaycastsHitTriggers)
ORBEL_PHYSICS2D_SETTING(bool, bool, DeleteStopsCallbacks)
ORBEL_PHYSICS2D_SETTING(float, float, VelocityThreshold)
ORBEL_PHYSICS2D_SETTING(float, float, MaxLinearCorrection)
ORBEL_PHYSICS2D_SETTING(float, float, MaxAngularCorrection)
ORBEL_PHYSICS2D_SETTING(float, float, MaxTranslationSpeed)
ORBEL_PHYSICS2D_SETTING(float, float, MaxRotationSpeed)
ORBEL_PHYSICS2D_SETTING(float, float, BaumgarteScale)
ORBEL_PHYSICS2D_SETTING(float, float, BaumgarteTOIScale)
ORBEL_PHYSICS2D_SETTING(float, float, TimeToSleep)
ORBEL_PHYSICS2D_SETTING(float, float, LinearSleepTolerance)
ORBEL_PHYSICS2D_SETTING(float, float, AngularSleepTolerance)
#undef ORBEL_PHYSICS2D_SETTING

void ScriptPhysics2D_IgnoreCollision(Collider2D* collider1, Collider2D* collider2, bool ignore)
{
    if (Manager2D() != nullptr)
        Manager2D()->IgnoreCollision(collider1, collider2, ignore);
}

bool ScriptPhysics2D_GetIgnoreCollision(Collider2D* collider1, Collider2D* collider2)
{
    return Manager2D() != nullptr && Manager2D()->GetIgnoreCollision(collider1, collider2);
}

void ScriptPhysics2D_IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (Physics2DSettings* settings = GetPhysics2DSettingsPtr())
        settings->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool ScriptPhysics2D_GetIgnoreLayerCollision(int layer1, int layer2)
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings != nullptr && settings->GetIgnoreLayerCollision(layer1, layer2);
}


void ScriptPhysics2D_Linecast(const Vector2f* start, const Vector2f* end, int layerMask, float minDepth, float maxDepth,
                              ScriptingRaycastHit2D* hit)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    AnswerHit2D(hit, [&](RaycastHit2D* hits, int limit) { return Manager2D()->Linecast(*start, *end, filter, hits, limit); });
}

ScriptingArrayPtr ScriptPhysics2D_LinecastAll(const Vector2f* start, const Vector2f* end, int layerMask, float minDepth, float maxDepth)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    return AnswerAllHits2D([&](dynamic_array<RaycastHit2D>& hits) { Manager2D()->LinecastAll(*start, *end, filter, hits); });
}

int ScriptPhysics2D_LinecastNonAlloc(const Vector2f* start, const Vector2f* end, ScriptingArrayPtr results, int layerMask, float minDepth,
                                     float maxDepth)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    return AnswerHitsInto2D(results, [&](RaycastHit2D* hits, int limit) { return Manager2D()->Linecast(*start, *end, filter, hits, limit); });
}

void ScriptPhysics2D_Raycast(const Vector2f* origin, const Vector2f* direction, float distance, int layerMask, float minDepth,
                             float maxDepth, ScriptingRaycastHit2D* hit)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    AnswerHit2D(hit, [&](RaycastHit2D* hits, int limit) { return Manager2D()->Raycast(*origin, *direction, distance, filter, hits, limit); });
}

ScriptingArrayPtr ScriptPhysics2D_RaycastAll(const Vector2f* origin, const Vector2f* direction, float distance, int layerMask,
                                             float minDepth, float maxDepth)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    return AnswerAllHits2D([&](dynamic_array<RaycastHit2D>& hits) { Manager2D()->RaycastAll(*origin, *direction, distance, filter, hits); });
}

int ScriptPhysics2D_RaycastNonAlloc(const Vector2f* origin, const Vector2f* direction, ScriptingArrayPtr results, float distance,
                                    int layerMask, float minDepth, float maxDepth)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    return AnswerHitsInto2D(results,
                          [&](RaycastHit2D* hits, int limit) { return Manager2D()->Raycast(*origin, *direction, distance, filter, hits, limit); });
}

void ScriptPhysics2D_CircleCast(const Vector2f* origin, float radius, const Vector2f* direction, float distance, int layerMask,
                                float minDepth, float maxDepth, ScriptingRaycastHit2D* hit)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    AnswerHit2D(hit, [&](RaycastHit2D* hits, int limit) {
        return Manager2D()->CircleCast(*origin, radius, *direction, distance, filter, hits, limit);
    });
}

ScriptingArrayPtr ScriptPhysics2D_CircleCastAll(const Vector2f* origin, float radius, const Vector2f* direction, float distance,
                                                int layerMask, float minDepth, float maxDepth)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    return AnswerAllHits2D(
        [&](dynamic_array<RaycastHit2D>& hits) { Manager2D()->CircleCastAll(*origin, radius, *direction, distance, filter, hits); });
}

int ScriptPhysics2D_CircleCastNonAlloc(const Vector2f* origin, float radius, const Vector2f* direction, ScriptingArrayPtr results,
                                       float distance, int layerMask, float minDepth, float maxDepth)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    return AnswerHitsInto2D(results, [&](RaycastHit2D* hits, int limit) {
        return Manager2D()->CircleCast(*origin, radius, *direction, distance, filter, hits, limit);
    });
}

void ScriptPhysics2D_BoxCast(const Vector2f* origin, const Vector2f* size, float angle, const Vector2f* direction, float distance,
                             int layerMask, float minDepth, float maxDepth, ScriptingRaycastHit2D* hit)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    AnswerHit2D(hit, [&](RaycastHit2D* hits, int limit) {
        return Manager2D()->BoxCast(*origin, *size, angle, *direction, distance, filter, hits, limit);
    });
}

ScriptingArrayPtr ScriptPhysics2D_BoxCastAll(const Vector2f* origin, const Vector2f* size, float angle, const Vector2f* direction,
                                             float distance, int layerMask, float minDepth, float maxDepth)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    return AnswerAllHits2D(
        [&](dynamic_array<RaycastHit2D>& hits) { Manager2D()->BoxCastAll(*origin, *size, angle, *direction, distance, filter, hits); });
}

int ScriptPhysics2D_BoxCastNonAlloc(const Vector2f* origin, const Vector2f* size, float angle, const Vector2f* direction,
                                    ScriptingArrayPtr results, float distance, int layerMask, float minDepth, float maxDepth)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    return AnswerHitsInto2D(results, [&](RaycastHit2D* hits, int limit) {
        return Manager2D()->BoxCast(*origin, *size, angle, *direction, distance, filter, hits, limit);
    });
}

void ScriptPhysics2D_GetRayIntersection(const Ray* ray, float distance, int layerMask, ScriptingRaycastHit2D* hit)
{
    AnswerHit2D(hit, [&](RaycastHit2D* hits, int limit) {
        return Manager2D()->GetRayIntersection(ray->m_Origin, ray->m_Direction, distance, layerMask, hits, limit);
    });
}

ScriptingArrayPtr ScriptPhysics2D_GetRayIntersectionAll(const Ray* ray, float distance, int layerMask)
{
    return AnswerAllHits2D(
        [&](dynamic_array<RaycastHit2D>& hits) { Manager2D()->GetRayIntersectionAll(ray->m_Origin, ray->m_Direction, distance, layerMask, hits); });
}

int ScriptPhysics2D_GetRayIntersectionNonAlloc(const Ray* ray, ScriptingArrayPtr results, float distance, int layerMask)
{
    return AnswerHitsInto2D(results, [&](RaycastHit2D* hits, int limit) {
        return Manager2D()->GetRayIntersection(ray->m_Origin, ray->m_Direction, distance, layerMask, hits, limit);
    });
}

Collider2D* ScriptPhysics2D_OverlapPoint(const Vector2f* point, int layerMask, float minDepth, float maxDepth)
{
    return Manager2D() != nullptr ? Manager2D()->OverlapPoint(*point, Query2DFilter(layerMask, minDepth, maxDepth)) : nullptr;
}

ScriptingArrayPtr ScriptPhysics2D_OverlapPointAll(const Vector2f* point, int layerMask, float minDepth, float maxDepth)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    return AnswerAllColliders2D([&](dynamic_array<Collider2D*>& colliders) { Manager2D()->OverlapPointAll(*point, filter, colliders); });
}

int ScriptPhysics2D_OverlapPointNonAlloc(const Vector2f* point, ScriptingArrayPtr results, int layerMask, float minDepth, float maxDepth)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    return AnswerCollidersInto2D(results, [&](dynamic_array<Collider2D*>& colliders) { Manager2D()->OverlapPointAll(*point, filter, colliders); });
}

Collider2D* ScriptPhysics2D_OverlapCircle(const Vector2f* point, float radius, int layerMask, float minDepth, float maxDepth)
{
    return Manager2D() != nullptr ? Manager2D()->OverlapCircle(*point, radius, Query2DFilter(layerMask, minDepth, maxDepth)) : nullptr;
}

ScriptingArrayPtr ScriptPhysics2D_OverlapCircleAll(const Vector2f* point, float radius, int layerMask, float minDepth, float maxDepth)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    return AnswerAllColliders2D([&](dynamic_array<Collider2D*>& colliders) { Manager2D()->OverlapCircleAll(*point, radius, filter, colliders); });
}

int ScriptPhysics2D_OverlapCircleNonAlloc(const Vector2f* point, float radius, ScriptingArrayPtr results, int layerMask, float minDepth,
                                          float maxDepth)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    return AnswerCollidersInto2D(results,
                               [&](dynamic_array<Collider2D*>& colliders) { Manager2D()->OverlapCircleAll(*point, radius, filter, colliders); });
}

Collider2D* ScriptPhysics2D_OverlapArea(const Vector2f* pointA, const Vector2f* pointB, int layerMask, float minDepth, float maxDepth)
{
    return Manager2D() != nullptr ? Manager2D()->OverlapArea(*pointA, *pointB, Query2DFilter(layerMask, minDepth, maxDepth)) : nullptr;
}

ScriptingArrayPtr ScriptPhysics2D_OverlapAreaAll(const Vector2f* pointA, const Vector2f* pointB, int layerMask, float minDepth,
                                                 float maxDepth)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    return AnswerAllColliders2D([&](dynamic_array<Collider2D*>& colliders) { Manager2D()->OverlapAreaAll(*pointA, *pointB, filter, colliders); });
}

int ScriptPhysics2D_OverlapAreaNonAlloc(const Vector2f* pointA, const Vector2f* pointB, ScriptingArrayPtr results, int layerMask,
                                        float minDepth, float maxDepth)
{
    const Query2DFilter filter(layerMask, minDepth, maxDepth);
    return AnswerCollidersInto2D(results,
                               [&](dynamic_array<Collider2D*>& colliders) { Manager2D()->OverlapAreaAll(*pointA, *pointB, filter, colliders); });
}

// ---- OrbelEngine.Rigidbody2D

bool ScriptRigidbody2D_IsSleeping(Rigidbody2D* self)
{
    return self->IsSleeping();
}

bool ScriptRigidbody2D_IsAwake(Rigidbody2D* self)
{
    return !self->IsSleeping();
}

void ScriptRigidbody2D_Sleep(Rigidbody2D* self)
{
    self->SetSleeping(true);
}

void ScriptRigidbody2D_WakeUp(Rigidbody2D* self)
{
    self->SetSleeping(false);
}

void ScriptRigidbody2D_MovePosition(Rigidbody2D* self, const Vector2f* position)
{
    self->MovePosition(*position);
}

void ScriptRigidbody2D_MoveRotation(Rigidbody2D* self, float angle)
{
    self->MoveRotation(angle);
}

void ScriptRigidbody2D_AddForce(Rigidbody2D* self, const Vector2f* force, int mode)
{
    self->AddForce(*force, mode);
}

void ScriptRigidbody2D_AddRelativeForce(Rigidbody2D* self, const Vector2f* relativeForce, int mode)
{
    self->AddRelativeForce(*relativeForce, mode);
}

void ScriptRigidbody2D_AddForceAtPosition(Rigidbody2D* self, const Vector2f* force, const Vector2f* position, int mode)
{
    self->AddForceAtPosition(*force, *position, mode);
}

void ScriptRigidbody2D_AddTorque(Rigidbody2D* self, float torque, int mode)
{
    self->AddTorque(torque, mode);
}

void ScriptRigidbody2D_GetPoint(Rigidbody2D* self, const Vector2f* point, Vector2f* value)
{
    *value = self->GetPoint(*point);
}

void ScriptRigidbody2D_GetRelativePoint(Rigidbody2D* self, const Vector2f* relativePoint, Vector2f* value)
{
    *value = self->GetRelativePoint(*relativePoint);
}

void ScriptRigidbody2D_GetVector(Rigidbody2D* self, const Vector2f* vector, Vector2f* value)
{
    *value = self->GetVector(*vector);
}

void ScriptRigidbody2D_GetRelativeVector(Rigidbody2D* self, const Vector2f* relativeVector, Vector2f* value)
{
    *value = self->GetRelativeVector(*relativeVector);
}

void ScriptRigidbody2D_GetPointVelocity(Rigidbody2D* self, const Vector2f* point, Vector2f* value)
{
    *value = self->GetPointVelocity(*point);
}

void ScriptRigidbody2D_GetRelativePointVelocity(Rigidbody2D* self, const Vector2f* relativePoint, Vector2f* value)
{
    *value = self->GetRelativePointVelocity(*relativePoint);
}

// ---- OrbelEngine.Collider2D

bool ScriptCollider2D_OverlapPoint(Collider2D* self, const Vector2f* point)
{
    return self->OverlapPoint(*point);
}

PhysicsMaterial2D* ScriptCollider2D_GetSharedMaterial(Collider2D* self)
{
    return self->GetSharedMaterial().Resolve();
}

void ScriptCollider2D_SetSharedMaterial(Collider2D* self, PhysicsMaterial2D* material)
{
    self->SetSharedMaterial(PPtr<PhysicsMaterial2D>(material));
}

// ---- OrbelEngine.PhysicsMaterial2D

void ScriptPhysicsMaterial2D_Create(ScriptingObjectPtr self, const std::string& name)
{
    PhysicsMaterial2D* material =
        static_cast<PhysicsMaterial2D*>(Object::CreateObjectOfClass(PhysicsMaterial2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (material == nullptr)
        return;
    material->Reset();
    material->OnLoadedOrCreated(kDidCreateFromCode);
    material->SetName(name.c_str());
    if (self != nullptr)
        ConnectScriptingObjectToNative(self, material);
}
