#pragma once

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Memory/StlAllocator.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"
#include "Scene/IntrusiveList.h"

#include <cstdint>
#include <vector>

class Collider;
class PhysicMaterial;
class Rigidbody;
struct Ray;
struct RaycastHit;

// One rigid body's poses for smoothing between fixed steps. The skip mark is set when a script
// placed the body directly since the last step; the body is then shown where it was put.
struct RigidbodyInterpolationInfo
{
    explicit RigidbodyInterpolationInfo(Rigidbody* owner) : body(owner), node(this) {}

    Vector3f position = {0.0f, 0.0f, 0.0f};
    Quaternionf rotation = Quaternionf::identity();
    Rigidbody* body;
    int32_t disabled = 1;
    ListNode<RigidbodyInterpolationInfo> node;
};

// The project's physics settings (gravity, default material, bounce threshold, sleep
// velocities, maximum angular velocity, minimum penetration, solver iterations, whether rays
// hit triggers, the layer collision matrix) and the runtime lists of the simulation step.
// Every setting is pushed into the kit as soon as it is read or set; the kit-held ones are read
// back from it. Main thread only.
class PhysicsManager : public GlobalGameManager
{
    ORBEL_CLASS(PhysicsManager, GlobalGameManager, 55)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    enum { kLayerCount = 32, kDepthBucketCount = 64, kMaxSolverIterations = 100 };
    typedef std::vector<uint32_t, LabelledAllocator<uint32_t, kMemPhysics>> LayerMatrix;

    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    // The settings-applied step.
    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;
    // The settings-applied step: gravity, the layer matrix and (once the manager is the
    // context's) the default material reach the main scene.
    void ApplySettings();

    // Stores a finite gravity that differs from the stored one, gives it to the main scene and
    // wakes every dynamic body there.
    void SetGravity(const Vector3f& gravity);
    Vector3f GetGravity() const { return m_Gravity; }
    void SetBounceThreshold(float threshold);
    float GetBounceThreshold() const;
    void SetSleepVelocity(float velocity);
    float GetSleepVelocity() const;
    void SetSleepAngularVelocity(float velocity);
    float GetSleepAngularVelocity() const;
    void SetMaxAngularVelocity(float velocity);
    float GetMaxAngularVelocity() const;
    void SetMinPenetrationForPenalty(float penetration);
    float GetMinPenetrationForPenalty() const;
    // Clamped to 1..100.
    void SetSolverIterationCount(int count);
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    void SetRaycastsHitTriggers(bool hit) { m_RaycastsHitTriggers = hit; }
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    const LayerMatrix& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    void ApplyLayerCollisionMatrix();
    // Both colliders must have a shape; the kit keeps the setting.
    void IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore);
    void ApplyDefaultMaterial();
    PhysicMaterial* GetCachedDefaultMaterial() const { return m_CachedDefaultMaterial; }
    void SetDefaultMaterial(PhysicMaterial* material);

    // Queries of the main scene. Rays and casts take unit directions; a distance of
    // infinity reaches as far as the kit does. A direction not longer than 1e-5, a non-finite
    // origin or direction, or a negative or NaN distance or radius answers no hit without asking
    // the kit. The arrays stay valid until the next call of the same query.
    bool RaycastTest(const Ray& ray, float distance, int layerMask);
    bool Raycast(const Ray& ray, float distance, RaycastHit& hit, int layerMask);
    const std::vector<RaycastHit, LabelledAllocator<RaycastHit, kMemPhysics>>& RaycastAll(const Ray& ray, float distance, int layerMask);
    bool CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction, float distance,
                     RaycastHit& hit, int layerMask);
    const std::vector<RaycastHit, LabelledAllocator<RaycastHit, kMemPhysics>>& CapsuleCastAll(
        const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction, float distance, int layerMask);
    const std::vector<Collider*, LabelledAllocator<Collider*, kMemPhysics>>& OverlapSphere(const Vector3f& center, float radius, int layerMask);
    bool CheckSphere(const Vector3f& center, float radius, int layerMask);
    bool CheckCapsule(const Vector3f& point1, const Vector3f& point2, float radius, int layerMask);

    // Runtime lists of the step.
    void AddRigidbodyToDepthBucket(int depth, ListNode<Rigidbody>& link);
    List<Rigidbody>& GetDepthBucket(int index) { return m_DepthBuckets[index]; }
    List<RigidbodyInterpolationInfo>& GetInterpolationList() { return m_InterpolationList; }
    // The frame time the cloth scenes step by, smoothed over frames; negative before the first.
    float GetSmoothedFrameTime() const { return m_SmoothedFrameTime; }
    void SetSmoothedFrameTime(float time) { m_SmoothedFrameTime = time; }
    bool GetTransformNotificationsEnabled() const { return m_TransformNotificationsEnabled; }
    void SetTransformNotificationsEnabled(bool enabled) { m_TransformNotificationsEnabled = enabled; }
    const std::vector<int, LabelledAllocator<int, kMemPhysics>>& GetColliderClassIDs() const { return m_ColliderClassIDs; }

private:
    void ResetLayerMatrix();
    // The serialized list, repaired to 32 rows.
    void ReadLayerMatrix(std::vector<uint32_t>& stored);

    Vector3f m_Gravity;
    float m_SmoothedFrameTime = -1.0f;
    bool m_RaycastsHitTriggers = true;
    bool m_TransformNotificationsEnabled = true;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    PhysicMaterial* m_CachedDefaultMaterial = nullptr;
    int32_t m_SolverIterationCount = 6;
    std::vector<int, LabelledAllocator<int, kMemPhysics>> m_ColliderClassIDs;
    List<RigidbodyInterpolationInfo> m_InterpolationList;
    std::vector<Collider*, LabelledAllocator<Collider*, kMemPhysics>> m_OverlapResults;
    List<Rigidbody> m_DepthBuckets[kDepthBucketCount];
    LayerMatrix m_LayerCollisionMatrix;
};

PhysicsManager& GetPhysicsManager();
PhysicsManager* GetPhysicsManagerPtr();

ORBEL_DECLARE_CLASS_ENTRY(PhysicsManager);
