#pragma once

#include "Foundation/Math/Vector2.h"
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

// The one 2D world's manager: the step and the frame's pose interpolation, the bodies by Transform
// depth, the pairs scripts told to ignore each other, and the touching pairs the library does not
// report (sensors on kinematic and static bodies). Main thread only.
class Physics2DManager final : public IPhysics2D
{
public:
    enum { kDepthListCount = 64 };

    Physics2DManager();
    ~Physics2DManager() override;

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
