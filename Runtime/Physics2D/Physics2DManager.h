#pragma once

#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Scene/IntrusiveList.h"

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

class b2Body;
class b2World;
class Collider2D;
class Rigidbody2D;

// An unordered pair of colliders, the collider of the lower instance ID first.
struct ColliderPairKey
{
    Collider2D* first;
    Collider2D* second;
    ColliderPairKey() : first(nullptr), second(nullptr) {}
    ColliderPairKey(Collider2D* a, Collider2D* b);
    bool operator==(const ColliderPairKey& other) const { return first == other.first && second == other.second; }
};
struct ColliderPairKeyHash
{
    size_t operator()(const ColliderPairKey& key) const;
};

// One hit of a 2D query; the script's RaycastHit2D has the same layout.
struct RaycastHit2D
{
    Vector2f centroid; // line queries: the hit point; shape casts: the cast shape at impact
    Vector2f point;
    Vector2f normal;   // out of the hit collider, towards where the query came from
    float distance;
    float fraction;
    Collider2D* collider;
};
static_assert(sizeof(void*) != 8 || sizeof(RaycastHit2D) == 40, "RaycastHit2D is the script structure's 40 bytes");

// The filter every query applies: the layer mask and the range of Transform depths (z).
struct Query2DFilter
{
    int layerMask;
    float minDepth;
    float maxDepth;
    Query2DFilter(int mask, float minimum, float maximum);
    bool Passes(Collider2D& collider) const;
};

// The one 2D world's manager: the step and the frame's pose interpolation, the bodies by Transform
// depth, the pairs scripts told to ignore each other, and the touching pairs the library does not
// report (sensors on kinematic and static bodies). Main thread only.
class Physics2DManager final : public IPhysics2D
{
public:
    enum { kDepthListCount = 64 };

    Physics2DManager();
    ~Physics2DManager() override;

    // The script's Collision2D for a queued record, through the bindings' conversion.
    void* CreateCollision2D(void* record) override;

    // One fixed step: previous poses, the world step, poses written back parents first.
    void Step();
    // Once a frame after the fixed steps: interpolated and extrapolated bodies are placed.
    void InterpolatePoses();

    void AddRigidbody(Rigidbody2D& body);
    void RemoveRigidbody(Rigidbody2D& body);
    void SetTransformMessagesEnabled(bool enabled);
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }

    void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore);
    bool GetIgnoreCollision(Collider2D* a, Collider2D* b) const;
    void RemoveIgnoredPairs(Collider2D& collider);
    // A collider's fixtures go (or it is deactivated): its touching sensor pairs are forgotten.
    void OnColliderRemoved(Collider2D& collider);

    // The sensor pairs that touch after the last step although Box2D makes no contact for them
    // (no dynamic body); the contact reporting reads them.
    const std::vector<ColliderPairKey>& GetTouchingSensorPairs() const { return m_TouchingSensorPairs; }

    List<Rigidbody2D>& GetInterpolatedBodies() { return m_InterpolatedBodies; }

    // Queries against the world as the last step left it. Limited forms write at most `limit`
    // hits and answer the count; all-results forms answer the array's count.
    int Linecast(const Vector2f& start, const Vector2f& end, const Query2DFilter& filter, RaycastHit2D* results, int limit);
    int LinecastAll(const Vector2f& start, const Vector2f& end, const Query2DFilter& filter, dynamic_array<RaycastHit2D>& results);
    int Raycast(const Vector2f& origin, const Vector2f& direction, float distance, const Query2DFilter& filter, RaycastHit2D* results,
                int limit);
    int RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, const Query2DFilter& filter,
                   dynamic_array<RaycastHit2D>& results);
    // A circle or a box (angle in degrees) swept from the origin along the direction: each
    // collider it first touches, by ascending fraction, the normal towards the swept shape and the
    // centroid where the shape is at the touch. All-results forms clear the array first.
    int CircleCast(const Vector2f& origin, float radius, const Vector2f& direction, float distance, const Query2DFilter& filter,
                   RaycastHit2D* results, int limit);
    int CircleCastAll(const Vector2f& origin, float radius, const Vector2f& direction, float distance, const Query2DFilter& filter,
                      dynamic_array<RaycastHit2D>& results);
    int BoxCast(const Vector2f& origin, const Vector2f& size, float angle, const Vector2f& direction, float distance,
                const Query2DFilter& filter, RaycastHit2D* results, int limit);
    int BoxCastAll(const Vector2f& origin, const Vector2f& size, float angle, const Vector2f& direction, float distance,
                   const Query2DFilter& filter, dynamic_array<RaycastHit2D>& results);
    // A 3D ray through colliders lying at different depths: each hit is where the ray crosses its
    // collider's z plane inside the collider, nearest the ray's origin first; distance is the ray
    // parameter there, fraction that over the distance (the parameter for an infinite ray).
    int GetRayIntersection(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask, RaycastHit2D* results,
                           int limit);
    int GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask,
                              dynamic_array<RaycastHit2D>& results);
    // The first (lowest z) collider, or null; all of them, ascending z.
    Collider2D* OverlapPoint(const Vector2f& point, const Query2DFilter& filter);
    int OverlapPointAll(const Vector2f& point, const Query2DFilter& filter, dynamic_array<Collider2D*>& results);
    Collider2D* OverlapCircle(const Vector2f& centre, float radius, const Query2DFilter& filter);
    int OverlapCircleAll(const Vector2f& centre, float radius, const Query2DFilter& filter, dynamic_array<Collider2D*>& results);
    Collider2D* OverlapArea(const Vector2f& a, const Vector2f& b, const Query2DFilter& filter);
    int OverlapAreaAll(const Vector2f& a, const Vector2f& b, const Query2DFilter& filter, dynamic_array<Collider2D*>& results);

private:
    void FindSensorPairs();

    std::unordered_set<ColliderPairKey, ColliderPairKeyHash> m_IgnoredPairs;
    List<Rigidbody2D> m_BodiesByDepth[kDepthListCount];
    List<Rigidbody2D> m_InterpolatedBodies;
    std::vector<int> m_ColliderClassIDs;
    bool m_TransformMessagesEnabled = true;
    bool m_BodyListsChanged = true;
    std::vector<ColliderPairKey> m_TouchingSensorPairs;
};

// Module state, made at engine start-up by the settings class's initialise hook.
void InitializePhysics2DModule();
void CleanupPhysics2DModule();
b2World* GetPhysics2DWorld();
b2Body* GetPhysics2DGroundBody();
Physics2DManager* GetPhysics2DManager();
// The player-loop hooks.
void Physics2DStepHook();
void Physics2DInterpolationHook();

// The contact filter's rule (the library calls it for each new pair; the sensor pass for pairs the
// library leaves out): two non-sensor colliders need a dynamic body, both must be enabled, their
// layers must collide and the pair must not be ignored.
bool ShouldCollide2D(Collider2D& a, bool aDynamic, bool aSensor, Collider2D& b, bool bDynamic, bool bSensor);

// The module's class-registration routine for the module table.
void RegisterPhysics2DClasses();
