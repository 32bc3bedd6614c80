/*
 * Owns the one Box2D world and drives it from the player loop. The step hook finds the sensor
 * pairs Box2D leaves out, advances the world, writes body poses to the Transforms and then reports
 * contacts; the frame hook moves interpolated bodies between steps. Box2D calls back into the
 * filter and listener here, which turn fixtures into colliders and pass contacts on to
 * CollisionListener2D. Manager, world and ground body are file-level pointers that exist only
 * between InitializePhysics2DModule and CleanupPhysics2DModule. Bodies sit in lists by Transform
 * depth, so that a parent is written before its children.
 */
#include "Physics2D/Physics2DManager.h"

#include "Physics2D/BoxCollider2D.h"
#include "Physics2D/CircleCollider2D.h"
#include "Physics2D/Collider2D.h"
#include "Physics2D/CollisionListener2D.h"
#include "Physics2D/EdgeCollider2D.h"
#include "Physics2D/Joints2D.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/Physics2DValues.h"
#include "Physics2D/PhysicsMaterial2D.h"
#include "Physics2D/PolygonCollider2D.h"
#include "Physics2D/Rigidbody2D.h"

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Memory/Allocation.h"
#include "ObjectModel/Object.h"
#include "Player/PlayerLoop.h"
#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace
{
Physics2DManager* gManager = nullptr;
b2World* gWorld = nullptr;
b2Body* gGroundBody = nullptr;

// The fixture's user data holds the collider's address. Zero gives null, which the filter and the
// sensor pass treat as a pair to leave out.
Collider2D* ColliderOf(b2Fixture* fixture)
{
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// The library asks for each new pair that has a dynamic body (2.4.1 leaves out the others
// unasked; the manager's sensor pass decides those).
class ContactFilter2D final : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        Collider2D* colliderA = ColliderOf(a);
        Collider2D* colliderB = ColliderOf(b);
        if (colliderA == nullptr || colliderB == nullptr)
            return false;
        return ShouldCollide2D(*colliderA, a->GetBody()->GetType() == b2_dynamicBody, a->IsSensor(), *colliderB,
                               b->GetBody()->GetType() == b2_dynamicBody, b->IsSensor());
    }
};
ContactFilter2D gContactFilter;

// Converts at the border between library and engine types, so that CollisionListener2D gets no
// Box2D vectors.
Vector2f ToVector2f(const b2Vec2& v)
{
    return {v.x, v.y};
}

// A collider with no rigidbody, or whose rigidbody has no library body, counts as part of the
// static ground body. The result is therefore null only while the module has no ground body.
b2Body* BodyOfCollider(Collider2D* collider)
{
    Rigidbody2D* rigidbody = collider != nullptr ? collider->GetAttachedRigidbody() : nullptr;
    b2Body* body = rigidbody != nullptr ? rigidbody->GetBody() : nullptr;
    return body != nullptr ? body : gGroundBody;
}

// Velocity of a point fixed to the body: linear velocity plus spin times the offset from the
// centre of mass. At rest with a spin of 2 rad/s, a point 3 units to the right of the centre moves
// at (0, 6).
b2Vec2 PointVelocity(const b2Body* body, const b2Vec2& point)
{
    if (body == nullptr)
        return b2Vec2_zero;
    return body->GetLinearVelocity() + b2Cross(body->GetAngularVelocity(), point - body->GetWorldCenter());
}

// The library's per-fixture contact events go to the pair records.
class ContactListener2D final : public b2ContactListener
{
public:
    void BeginContact(b2Contact* contact) override
    {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        // One sensor is enough to make the whole contact a sensor contact.
        CollisionListener2D::BeginContact(ColliderOf(a), ColliderOf(b), a->IsSensor() || b->IsSensor());
    }
    void EndContact(b2Contact* contact) override
    {
        CollisionListener2D::EndContact(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()));
    }
    void PreSolve(b2Contact* contact, const b2Manifold*) override
    {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        const ColliderPairRecord* record = CollisionListener2D::FindRecord(a, b);
        // Without a record for the pair there is nowhere to keep the contact data, so the manifold
        // work is skipped.
        if (record == nullptr)
            return;
        // The manifold is stored in body-local coordinates. Initialize turns it into world points,
        // a normal and separations, using both shapes' radii.
        b2WorldManifold world;
        world.Initialize(contact->GetManifold(), fa->GetBody()->GetTransform(), fa->GetShape()->m_radius,
                         fb->GetBody()->GetTransform(), fb->GetShape()->m_radius);
        // Velocity of b relative to a at the first contact point. If the record holds these two
        // the other way round, the sign below is -1 and both vectors turn: a normal of (0, 1) is
        // handed on as (0, -1).
        const b2Vec2 velocity = PointVelocity(BodyOfCollider(b), world.points[0]) - PointVelocity(BodyOfCollider(a), world.points[0]);
        // The record's normal and velocity run from its collider A towards B, whichever fixture
        // contact of the pair this is.
        const float sign = record->colliderA == a ? 1.0f : -1.0f;
        const Vector2f points[2] = {ToVector2f(world.points[0]), ToVector2f(world.points[1])};
        CollisionListener2D::PreSolve(a, b, contact->GetManifold()->pointCount, ToVector2f(world.normal) * sign, points,
                                      world.separations, ToVector2f(velocity) * sign);
    }
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}
};
ContactListener2D gContactListener;

// The 2D world knows no depth, so z is carried over from the Transform.
Vector3f WithBodyXY(const Vector3f& position, const b2Vec2& body)
{
    return {body.x, body.y, position.z};
}

// False if x, y or the angle is NaN or infinite; Step checks this before a pose can reach a
// Transform.
bool FiniteBodyPose(const b2Body& body)
{
    return std::isfinite(body.GetPosition().x) && std::isfinite(body.GetPosition().y) && std::isfinite(body.GetAngle());
}

// Bodies and the ground body keep their fixtures on the world; pairs of non-dynamic bodies with a
// sensor among them are found here.
struct PairHashMap
{
    // The filter's last answer for each overlapping sensor pair, refusals included, so a refused
    // pair is not asked about again while it overlaps. FindSensorPairs replaces the whole map on
    // each step.
    std::unordered_map<ColliderPairKey, bool, ColliderPairKeyHash> decisions;
};
PairHashMap gSensorDecisions;
} // namespace

// Sorting by instance ID makes (a, b) and (b, a) the same key: IDs 7 and 3 are stored as 3, 7.
// With a null on either side the order stays as given.
ColliderPairKey::ColliderPairKey(Collider2D* a, Collider2D* b)
{
    const bool ordered = a == nullptr || b == nullptr || a->GetInstanceID() <= b->GetInstanceID();
    first = ordered ? a : b;
    second = ordered ? b : a;
}

// Packs both IDs into 64 bits, so 3 and 7 give 0x0000000300000007, then multiplies and folds high
// bits down to spread them. The uint32_t cast keeps a negative ID from filling the upper half with
// ones. Hashing reads the colliders themselves, so keys have to leave the containers before a
// collider is freed.
size_t ColliderPairKeyHash::operator()(const ColliderPairKey& key) const
{
    const uint64_t a = uint32_t(key.first != nullptr ? key.first->GetInstanceID() : 0);
    const uint64_t b = uint32_t(key.second != nullptr ? key.second->GetInstanceID() : 0);
    uint64_t h = (a << 32 | b) * 0x9E3779B97F4A7C15ull;
    return size_t(h ^ (h >> 29));
}

bool ShouldCollide2D(Collider2D& a, bool aDynamic, bool aSensor, Collider2D& b, bool bDynamic, bool bSensor)
{
    // Two static solids stop here, while a static sensor against a kinematic solid goes on to the
    // other tests.
    if (!aDynamic && !bDynamic && !aSensor && !bSensor)
        return false;
    if (!a.GetEnabled() || !b.GetEnabled())
        return false;
    GameObject* objectA = a.GetGameObjectPtr();
    GameObject* objectB = b.GetGameObjectPtr();
    if (objectA == nullptr || objectB == nullptr)
        return false;
    // The mask keeps layer numbers within 0 to 31. Without a settings object no layer pair is
    // excluded.
    if (Physics2DSettings* settings = GetPhysics2DSettingsPtr())
        if (settings->GetIgnoreLayerCollision(int(objectA->GetLayer() & 31u), int(objectB->GetLayer() & 31u)))
            return false;
    return gManager == nullptr || !gManager->GetIgnoreCollision(&a, &b);
}

// The collider class IDs are gathered once, here. SetTransformMessagesEnabled goes through this
// list only, so a collider class missing from it would keep its messages on while poses are
// written.
Physics2DManager::Physics2DManager()
{
    Object::CollectDerivedClassIDs(Collider2D::kClassID, m_ColliderClassIDs, 1);
}

// The list nodes belong to the bodies, and CleanupPhysics2DModule deletes the manager while bodies
// may still be alive. Clearing the lists keeps those nodes from staying linked to them.
Physics2DManager::~Physics2DManager()
{
    for (List<Rigidbody2D>& list : m_BodiesByDepth)
        list.Clear();
    m_InterpolatedBodies.Clear();
}

// The record must point to a ColliderPairRecord, since the cast cannot check it. A null record or
// no registered converter gives null.
void* Physics2DManager::CreateCollision2D(void* record)
{
    Collision2DConverter convert = GetCollision2DConverter();
    return convert != nullptr && record != nullptr ? convert(*static_cast<const ColliderPairRecord*>(record)) : nullptr;
}

// Depth 5 goes to list 5, and everything from 63 down shares the last list; a body without a
// Transform goes to list 0. The depth is read only at this moment. The flag makes the next Step
// rebuild the interpolation list, which is where the body enters it if its mode asks for that.
void Physics2DManager::AddRigidbody(Rigidbody2D& body)
{
    Transform* transform = body.GetTransform();
    const int depth = transform != nullptr ? std::min(transform->GetDepth(), int(kDepthListCount) - 1) : 0;
    m_BodiesByDepth[depth].push_back(body.GetDepthNode());
    m_BodyListsChanged = true;
}

// Takes the body out of both lists at once, so neither Step nor InterpolatePoses can reach it
// afterwards.
void Physics2DManager::RemoveRigidbody(Rigidbody2D& body)
{
    body.GetDepthNode().RemoveFromList();
    body.GetInterpolationNode().RemoveFromList();
    m_BodyListsChanged = true;
}

// Switches the Transform-changed callback for the collider classes as a whole, not for single
// objects. Step and InterpolatePoses turn it off around their own pose writes, so colliders do not
// react to moves that came from physics. Each switch-off needs its switch-on.
void Physics2DManager::SetTransformMessagesEnabled(bool enabled)
{
    if (MessageHandler* handler = GetMessageHandlerPtr())
        for (int classID : m_ColliderClassIDs)
            handler->SetMessageCallbackEnabled(classID, kOnTransformChanged.messageID, enabled);
    m_TransformMessagesEnabled = enabled;
}

// Ending an ignore that was never set changes nothing and returns early; setting one again still
// refilters.
void Physics2DManager::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore)
{
    if (a == nullptr || b == nullptr || a == b)
        return;
    const ColliderPairKey key(a, b);
    if (ignore)
        m_IgnoredPairs.insert(key);
    else if (m_IgnoredPairs.erase(key) == 0)
        return;
    // A remembered answer would hold for as long as the pair overlaps. Dropping it makes the next
    // FindSensorPairs ask again with the new ignore state.
    gSensorDecisions.decisions.erase(key);
    key.first->Refilter();
    key.second->Refilter();
}

// The key sorts its two colliders, so the order of the arguments does not matter.
bool Physics2DManager::GetIgnoreCollision(Collider2D* a, Collider2D* b) const
{
    if (a == nullptr || b == nullptr || a == b)
        return false;
    return m_IgnoredPairs.count(ColliderPairKey(a, b)) != 0;
}

// A collider can stand on either side of a key, so the whole set is walked. erase returns the next
// iterator, which is why the loop header advances nothing itself.
void Physics2DManager::RemoveIgnoredPairs(Collider2D& collider)
{
    for (auto it = m_IgnoredPairs.begin(); it != m_IgnoredPairs.end();)
        it = (it->first == &collider || it->second == &collider) ? m_IgnoredPairs.erase(it) : std::next(it);
}

// Reports no end of contact: the pair is gone from the list that the next Step compares against.
// If the collider overlaps again later, the filter is asked afresh and the pair begins anew.
void Physics2DManager::OnColliderRemoved(Collider2D& collider)
{
    auto names = [&](const ColliderPairKey& key) { return key.first == &collider || key.second == &collider; };
    m_TouchingSensorPairs.erase(std::remove_if(m_TouchingSensorPairs.begin(), m_TouchingSensorPairs.end(), names), m_TouchingSensorPairs.end());
    for (auto it = gSensorDecisions.decisions.begin(); it != gSensorDecisions.decisions.end();)
        it = names(it->first) ? gSensorDecisions.decisions.erase(it) : std::next(it);
}

// Works in three stages: collect overlapping fixtures, reduce them to collider pairs with a filter
// answer, then swap in the new answers. It reads body poses as they are when called.
void Physics2DManager::FindSensorPairs()
{
    // Every sensor fixture of a kinematic or static body against the fixtures its box overlaps
    // on other non-dynamic bodies (two static bodies never touch).
    struct Query final : b2QueryCallback
    {
        b2Fixture* sensor = nullptr;
        std::vector<std::pair<b2Fixture*, b2Fixture*>>* found = nullptr;
        bool ReportFixture(b2Fixture* other) override
        {
            b2Body* a = sensor->GetBody();
            b2Body* b = other->GetBody();
            // Returning true tells the library to go on with the query. Pairs with a dynamic body
            // are passed over because the library makes contacts for them itself.
            if (other == sensor || a == b || b->GetType() == b2_dynamicBody)
                return true;
            if (a->GetType() == b2_staticBody && b->GetType() == b2_staticBody)
                return true;
            // A pair of two sensors is found from both sides: once is enough.
            if (other->IsSensor() && other < sensor)
                return true;
            // The query compares only bounding boxes, which the library keeps slightly enlarged,
            // so the real shapes are tested before the pair counts.
            if (b2TestOverlap(sensor->GetShape(), 0, other->GetShape(), 0, a->GetTransform(), b->GetTransform()))
                found->push_back({sensor, other});
            return true;
        }
    };
    std::vector<std::pair<b2Fixture*, b2Fixture*>> overlapping;
    Query query;
    query.found = &overlapping;
    for (b2Body* body = gWorld->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        // A disabled body has no broad-phase proxies, so GetAABB must not be reached for its
        // fixtures.
        if (body->GetType() == b2_dynamicBody || !body->IsEnabled())
            continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            if (fixture->IsSensor())
            {
                query.sensor = fixture;
                gWorld->QueryAABB(&query, fixture->GetAABB(0));
            }
    }
    // Only pairs found in this pass enter the new map, so a pair that has come apart loses its
    // answer and is asked about when it meets again.
    std::unordered_map<ColliderPairKey, bool, ColliderPairKeyHash> decisions;
    m_TouchingSensorPairs.clear();
    for (const auto& [a, b] : overlapping)
    {
        Collider2D* colliderA = ColliderOf(a);
        Collider2D* colliderB = ColliderOf(b);
        if (colliderA == nullptr || colliderB == nullptr || colliderA == colliderB)
            continue;
        const ColliderPairKey key(colliderA, colliderB);
        // Colliders made of several fixtures give the same key more than once: a sensor over three
        // fixtures of one collider yields three entries, and the first settles the pair.
        if (decisions.count(key))
            continue;
        // The filter is asked once for a pair that begins to touch; its answer holds while it touches.
        auto known = gSensorDecisions.decisions.find(key);
        // Both dynamic flags are false because the search above admits no dynamic body.
        const bool accepted = known != gSensorDecisions.decisions.end()
                                  ? known->second
                                  : ShouldCollide2D(*colliderA, false, a->IsSensor(), *colliderB, false, b->IsSensor());
        decisions[key] = accepted;
        if (accepted)
            m_TouchingSensorPairs.push_back(key);
    }
    gSensorDecisions.decisions.swap(decisions);
}

// The order matters: old poses are saved before the world moves, Transforms are written before
// contacts are reported, and handlers therefore see the new poses.
void Physics2DManager::Step()
{
    // The pose saved here is the start point for interpolation until the next step. Clearing the
    // flag for mode none keeps InterpolatePoses from using a stale pose.
    m_InterpolatedBodies.ForEach([](Rigidbody2D* body) {
        if (!body->IsSimulated())
            return;
        if (body->GetInterpolation() != Rigidbody2D::kNoInterpolation)
            body->StorePreviousPose();
        else
            body->SetHasPreviousPose(false);
    });

    // Sensor pairs the library makes no contacts for begin and end touching here.
    const std::vector<ColliderPairKey> wasTouching = m_TouchingSensorPairs;
    // The previous list is copied first because this call clears and refills it. The world has not
    // moved yet, so the pairs reflect the poses the step starts from.
    FindSensorPairs();
    auto contains = [](const std::vector<ColliderPairKey>& pairs, const ColliderPairKey& key) {
        return std::find(pairs.begin(), pairs.end(), key) != pairs.end();
    };
    // Only differences are passed on. With AB and AC before, and AC and AD now, AB ends, AD begins
    // and AC causes no call.
    for (const ColliderPairKey& key : wasTouching)
        if (!contains(m_TouchingSensorPairs, key))
            CollisionListener2D::EndContact(key.first, key.second);
    for (const ColliderPairKey& key : m_TouchingSensorPairs)
        if (!contains(wasTouching, key))
            CollisionListener2D::BeginContact(key.first, key.second, true);
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the step is 0.02 seconds; without settings it uses 8 velocity and 3
    // position iterations.
    const float dt = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    gWorld->Step(dt, settings != nullptr ? settings->GetVelocityIterations() : 8, settings != nullptr ? settings->GetPositionIterations() : 3);

    SetTransformMessagesEnabled(false);
    // Emptied only when the loop below will refill it under the same flag. The refill follows
    // depth order, so InterpolatePoses also places parents before children.
    if (m_BodyListsChanged)
        m_InterpolatedBodies.Clear();
    // Moving a parent Transform carries its children along, so shallow lists come first and each
    // child's own world pose is written after that. The node is advanced before the body is worked
    // on, so the walk does not depend on the body staying in its list.
    for (List<Rigidbody2D>& list : m_BodiesByDepth)
        for (auto* node = list.front(); node != list.end();)
        {
            Rigidbody2D& body = *node->GetOwner();
            node = node->GetNext();
            if (!body.IsSimulated())
                continue;
            body.FinishMovePosition();
            body.FinishMoveRotation();
            if (m_BodyListsChanged && body.GetInterpolation() != Rigidbody2D::kNoInterpolation)
                m_InterpolatedBodies.push_back(body.GetInterpolationNode());
            b2Body* b2 = body.GetBody();
            Transform* transform = body.GetTransform();
            // Sleeping bodies are not written, which spares resting scenes the Transform work. The
            // move calls and the list refill above still ran for them.
            if (b2 == nullptr || body.IsSleeping() || transform == nullptr)
                continue;
            // Has to come before the pose is read below, so that the position and angle used are
            // those left by the reset.
            if (!FiniteBodyPose(*b2))
                body.ResetNonFinitePose();
            const Vector3f position = WithBodyXY(transform->GetPosition(), b2->GetPosition());
            // Only the turn about z is taken from the body, in radians as the library gives it;
            // the x and y angles of the Transform are kept.
            Vector3f euler = QuaternionToEuler(transform->GetRotation());
            euler.z = b2->GetAngle();
            // The flag marks the Transform change as the body's own write. It must enclose the
            // call and be cleared straight after, or later outside moves would look like physics
            // writes too.
            body.SetWritingTransform(true);
            transform->SetPositionAndRotation(position, EulerToQuaternion(euler));
            body.SetLastWrittenPosition(position);
            body.SetWritingTransform(false);
        }
    // Cleared after the loop, which still reads it, and before contacts are reported, so bodies
    // added or removed by handlers mark the lists for the next step.
    m_BodyListsChanged = false;
    SetTransformMessagesEnabled(true);

    // Handlers may destroy objects only deferred while the records name them.
    const int forbidden = IsImmediateDestroyForbidden();
    // The earlier value is put back afterwards instead of zero, so a ban set by a caller outlasts
    // this step.
    SetImmediateDestroyForbidden(1);
    CollisionListener2D::ReportContacts();
    SetImmediateDestroyForbidden(forbidden);
}

// Changes only Transforms, never the library bodies, so the simulation is the same whatever the
// frame rate.
void Physics2DManager::InterpolatePoses()
{
    if (m_InterpolatedBodies.empty())
        return;
    SetTransformMessagesEnabled(false);
    MessageHandler* handler = GetMessageHandlerPtr();
    // Step leaves the rigidbody class's messages on; here they are off as well, because these
    // poses are for display and lie between or beyond simulated ones.
    if (handler != nullptr)
        handler->SetMessageCallbackEnabled(Rigidbody2D::kClassID, kOnTransformChanged.messageID, false);

    const TimeManager* time = GetTimeManagerPtr();
    // The times are subtracted in double: after hours of play two float times lose the fraction
    // of a step that is being interpolated.
    const double elapsed = time != nullptr ? time->GetCurTime() - time->GetFixedTime() : 0.0;
    // With the last fixed step at 10.00 s, the current time at 10.015 s and a step of 0.02 s, t
    // and alpha are 0.75. Alpha is held within 0 to 1, whereas extrapolation uses the elapsed
    // seconds unclamped.
    const double step = time != nullptr ? double(time->GetFixedDeltaTime()) : 0.02;
    const double t = elapsed / step;
    const float alpha = t < 0.0 ? 0.0f : float(std::min(t, 1.0));
    const float elapsedSeconds = float(elapsed);

    m_InterpolatedBodies.ForEach([&](Rigidbody2D* body) {
        // A body without a stored pose has not yet been through the start of a step as an
        // interpolated body, so it is left where Step put it.
        if (!body->IsSimulated() || !body->HasPreviousPose() || body->IsSleeping())
            return;
        const int mode = body->GetInterpolation();
        Transform* transform = body->GetTransform();
        if ((mode != Rigidbody2D::kInterpolate && mode != Rigidbody2D::kExtrapolate) || transform == nullptr)
            return;
        Vector3f position;
        Quaternionf rotation;
        // Taken from the body because the Transform may still hold the pose shown in the last
        // frame; blending from that would let errors add up.
        const Vector3f current = body->GetBodyPosition3D();
        if (mode == Rigidbody2D::kInterpolate)
        {
            const Vector3f& previous = body->GetPreviousPosition();
            // From x = 2 to x = 4 with alpha 0.75 this gives 3.5. The shown pose trails the
            // simulation by up to one step but never overshoots it.
            position = previous * (1.0f - alpha) + current * alpha;
            rotation = QuaternionSlerp(body->GetPreviousRotation(), body->GetBodyRotation3D(), alpha);
        }
        else
        {
            const Vector2f velocity = body->GetVelocity();
            // Continues in a straight line from the last step: 3 units per second over 0.015 s
            // adds 0.045. Depth is unchanged.
            position = {current.x + velocity.x * elapsedSeconds, current.y + velocity.y * elapsedSeconds, current.z};
            const float omega = body->GetAngularVelocity();
            rotation = body->GetBodyRotation3D();
            // Below this spin the turn is left out and the body's rotation is used as it is.
            if (std::fabs(omega) > 0.00001f)
            {
                // A quaternion takes half the angle, and the spin is in degrees per second: 90
                // over 0.015 s is a turn of 1.35 degrees. Multiplying from the left turns about
                // the world's z axis, even for a tilted object.
                const float half = elapsedSeconds * omega * kDegreesToRadians2D * 0.5f;
                rotation = Normalize(Quaternionf{0.0f, 0.0f, std::sin(half), std::cos(half)}) * rotation;
            }
        }
        body->SetWritingTransform(true);
        transform->SetPositionAndRotation(position, rotation);
        body->SetLastWrittenPosition(position);
        body->SetWritingTransform(false);
    });

    if (handler != nullptr)
        handler->SetMessageCallbackEnabled(Rigidbody2D::kClassID, kOnTransformChanged.messageID, true);
    SetTransformMessagesEnabled(true);
}

// The hooks are set last, when manager, world and ground body all exist, so the first call from
// the player loop finds them ready.
void InitializePhysics2DModule()
{
    gManager = ORBEL_NEW(Physics2DManager, kMemPhysics)();
    SetPhysics2DInterface(gManager);
    gWorld = ORBEL_NEW(b2World, kMemPhysics)(b2Vec2(0.0f, -9.81f));
    // The world keeps plain pointers to these two and does not own them; as file-level objects
    // they outlive it.
    gWorld->SetContactListener(&gContactListener);
    gWorld->SetContactFilter(&gContactFilter);
    b2BodyDef ground;
    // The ground body belongs to the world and goes with it. It stands in for colliders that have
    // no body of their own.
    ground.type = b2_staticBody;
    gGroundBody = gWorld->CreateBody(&ground);
    PlayerLoopModuleHooks& hooks = GetPlayerLoopModuleHooks();
    hooks.Physics2DFixedStep = &Physics2DStepHook;
    hooks.Physics2DAfterFixedSteps = &Physics2DInterpolationHook;
}

// Takes things down in order of dependence: hooks, then everything that points into the world,
// then the world, and the manager last.
void CleanupPhysics2DModule()
{
    PlayerLoopModuleHooks& hooks = GetPlayerLoopModuleHooks();
    // Cleared only if it is still this module's function, so a hook installed by someone else
    // stays.
    if (hooks.Physics2DFixedStep == &Physics2DStepHook)
        hooks.Physics2DFixedStep = nullptr;
    if (hooks.Physics2DAfterFixedSteps == &Physics2DInterpolationHook)
        hooks.Physics2DAfterFixedSteps = nullptr;
    // Bodies still alive give up their (soon freed) library bodies.
    std::vector<Object*> bodies;
    Object::CollectDerivedObjects(Rigidbody2D::kClassID, bodies, false);
    for (Object* body : bodies)
        static_cast<Rigidbody2D*>(body)->ReleaseBody();
    std::vector<Object*> colliders;
    Object::CollectDerivedObjects(Collider2D::kClassID, colliders, false);
    // Must run before the world is deleted, which frees its bodies and fixtures and would leave
    // the colliders with dangling pointers.
    for (Object* collider : colliders)
        static_cast<Collider2D*>(collider)->DestroyFixtures(false);
    ORBEL_DELETE(gWorld, kMemPhysics);
    gWorld = nullptr;
    gGroundBody = nullptr;
    // The keys name colliders by address, so they must not carry over to a later initialisation.
    gSensorDecisions.decisions.clear();
    CollisionListener2D::Clear();
    // Withdrawn before the delete, so the interface never points to a freed manager.
    SetPhysics2DInterface(nullptr);
    ORBEL_DELETE(gManager, kMemPhysics);
    gManager = nullptr;
}

// Null before initialisation and after cleanup, as are the two getters below.
b2World* GetPhysics2DWorld()
{
    return gWorld;
}

b2Body* GetPhysics2DGroundBody()
{
    return gGroundBody;
}

Physics2DManager* GetPhysics2DManager()
{
    return gManager;
}

void Physics2DStepHook()
{
    if (gManager != nullptr)
        gManager->Step();
}

void Physics2DInterpolationHook()
{
    if (gManager != nullptr)
        gManager->InterpolatePoses();
}

// A new class of this module needs its line here.
void RegisterPhysics2DClasses()
{
    RegisterClass_Physics2DSettings();
    RegisterClass_Rigidbody2D();
    RegisterClass_Collider2D();
    RegisterClass_CircleCollider2D();
    RegisterClass_PolygonCollider2D();
    RegisterClass_PolygonColliderBase2D();
    RegisterClass_BoxCollider2D();
    RegisterClass_EdgeCollider2D();
    RegisterClass_Joint2D();
    RegisterClass_AnchoredJoint2D();
    RegisterClass_SpringJoint2D();
    RegisterClass_DistanceJoint2D();
    RegisterClass_HingeJoint2D();
    RegisterClass_SliderJoint2D();
    RegisterClass_WheelJoint2D();
    RegisterClass_PhysicsMaterial2D();
}
